/*
 * Checks the easing curves as plain functions from a time in 0 to 1 to a progress value.
 * Reflection supplies the list of curves for the end-point test, while fixed samples pin the
 * shapes, and the remaining tests cover the optional parameters of Flash and OutBack.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include "engine/core/reflection.h"

namespace engine {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    const EnumInfo& eases = EnumInfoOf<Ease>();
    // Ties the reflected list to the enum, so a curve missing from it fails here instead of being
    // skipped by the loop.
    ASSERT_EQ(eases.members.size(), static_cast<std::size_t>(Ease::InOutFlash) + 1);
    for (const auto& [name, value] : eases.members) {
        const Ease ease = static_cast<Ease>(value);
        // The ends are compared exactly, so a finished tween lands on its target without rounding.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << name;
        // Continuous near the ends: no jump into the exact end values.
        EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.06f) << name;
    }
}

struct Sample {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, CurvesHaveTheirShapes) {
    const Sample samples[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},  {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.08770f},
        {Ease::OutBack, 0.5f, 1.08770f},  {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Sample& s : samples) {
        EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 1e-4f) << EnumName(s.ease) << " at " << s.t;
    }
}

TEST(EaseTest, FlashAtItsDefaultsIsOneLinearFlash) {
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
        EXPECT_NEAR(EaseValue(Ease::Flash, t), t, 1e-6f);
    }
    // Two flashes go to the end and back to the start; three come to rest at the end.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 2.0f), 1.0f, 1e-6f);
    EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, 2.0f), 0.0f);
    // Half of three flashes is 1.5 swings: out to 1, then halfway back to 0.5.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f, 3.0f), 0.5f, 1e-6f);
    EXPECT_EQ(EaseValue(Ease::Flash, 1.0f, 3.0f), 1.0f);
    // A positive period shrinks the later swings back toward the start.
    EXPECT_LT(EaseValue(Ease::Flash, 0.75f, 2.0f, 0.5f), EaseValue(Ease::Flash, 0.75f, 2.0f));
}

TEST(EaseTest, ParametersChangeTheOvershoot) {
    // With u = t - 1 = -0.3 and overshoot s, the usual back curve is 1 + (s + 1) * u^3 + s * u^2.
    // For s = 3 that is 1 - 0.108 + 0.27 = 1.162, and for s = 0 it becomes OutCubic.
    EXPECT_LT(EaseValue(Ease::OutBack, 0.7f, 3.0f), 1.2f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 3.0f), EaseValue(Ease::OutBack, 0.7f));
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.7f, 0.0f), EaseValue(Ease::OutCubic, 0.7f), 1e-6f);
}

}  // namespace
}  // namespace engine
