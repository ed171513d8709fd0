// Expects two points to lie within `tolerance` of each other, printing both when they do not.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace velkar_test {

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
    EXPECT_LE(glm::distance(actual, expected), tolerance)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace velkar_test
