// AppCore::MathExtensions: the fractional part of a number and clamping a point into a box.
#pragma once

#include "engine/core/math.h"

namespace AppCore {

class MathExtensions {
public:
    MathExtensions() = delete;

    // val - floor(val): 2.75 gives 0.75, -0.25 gives 0.75.
    static float Frac(float val);
    // Each axis clamped between the smaller and the larger of the two borders on that axis,
    // so the borders may come in either order.
    static engine::Vec3 Clamp(engine::Vec3 value, engine::Vec3 topRightBorder, engine::Vec3 bottomLeftBorder);
};

}  // namespace AppCore
