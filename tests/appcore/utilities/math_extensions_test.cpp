/*
 * Checks the fractional part for both signs and a per-axis vector clamp whose two borders may be
 * swapped.
 */
#include "appcore/utilities/math_extensions.h"

#include <gtest/gtest.h>

namespace AppCore {
namespace {

TEST(MathExtensionsTest, FracIsTheDistanceAboveTheFloor) {
    EXPECT_FLOAT_EQ(MathExtensions::Frac(2.75f), 0.75f);
    // The floor of -0.25 is -1, and -0.25 - (-1) = 0.75, so the result is not negative.
    EXPECT_FLOAT_EQ(MathExtensions::Frac(-0.25f), 0.75f);
    EXPECT_FLOAT_EQ(MathExtensions::Frac(-1.25f), 0.75f);
    EXPECT_EQ(MathExtensions::Frac(3.0f), 0.0f);
}

TEST(MathExtensionsTest, ClampTakesTheBordersInEitherOrder) {
    const engine::Vec3 value{5.0f, -5.0f, 0.0f};
    const engine::Vec3 one{1.0f, 1.0f, 1.0f};
    EXPECT_EQ(MathExtensions::Clamp(value, one, -one), engine::Vec3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(MathExtensions::Clamp(value, -one, one), engine::Vec3(1.0f, -1.0f, 0.0f));
    // Border order differs by axis: x has them swapped, y stays inside, and z rises from 0 to 2.
    EXPECT_EQ(MathExtensions::Clamp(value, {1.0f, -10.0f, 2.0f}, {-1.0f, 10.0f, 3.0f}),
              engine::Vec3(1.0f, -5.0f, 2.0f));
}

}  // namespace
}  // namespace AppCore
