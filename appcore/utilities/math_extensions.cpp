/*
 * Stateless float helpers for fractions and box limits.
 */
#include "appcore/utilities/math_extensions.h"

#include <algorithm>
#include <cmath>

namespace AppCore {

float MathExtensions::Frac(float val) {
    return val - std::floor(val);
}

engine::Vec3 MathExtensions::Clamp(engine::Vec3 value, engine::Vec3 topRightBorder,
                                   engine::Vec3 bottomLeftBorder) {
    for (int axis = 0; axis < 3; ++axis) {
        // std::clamp needs low no greater than high, so the borders are sorted per axis: 5 and -5
        // give -5 to 5.
        const float low = std::min(topRightBorder[axis], bottomLeftBorder[axis]);
        const float high = std::max(topRightBorder[axis], bottomLeftBorder[axis]);
        value[axis] = std::clamp(value[axis], low, high);
    }
    return value;
}

}  // namespace AppCore
