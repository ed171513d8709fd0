#include "appcore/utilities/tween_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace AppCore {
namespace {

class TweenExtensionsTest : public ::testing::Test {
protected:
    engine::Tween Move(float end) {
        return engine::tween::To<float>([this] { return value_; }, [this](float v) { value_ = v; }, end, 1.0f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this] { ++completions_; });
    }

    engine::Engine engine_{{.fixedStep = 0.25}};
    float value_ = 0.0f;
    int completions_ = 0;
};

TEST_F(TweenExtensionsTest, APlayingTweenIsKilledWhereItStandsOrAfterCompleting) {
    engine::Tween standing = Move(1.0f);
    engine_.RunFrame();
    EXPECT_TRUE(TweenExtensions::KillIfActiveOrPlaying(standing, false));
    EXPECT_FALSE(standing.IsActive());
    EXPECT_FLOAT_EQ(value_, 0.25f);
    EXPECT_EQ(completions_, 0);

    engine::Tween completing = Move(8.0f);
    engine_.RunFrame();
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(completing, true));
    EXPECT_EQ(value_, 8.0f);
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(completing.IsActive());
}

TEST_F(TweenExtensionsTest, PausedEndedAndEmptyHandlesAreLeftAlone) {
    engine::Tween paused = Move(1.0f);
    paused.Pause();
    engine::Tween ended = Move(1.0f);
    ended.Kill();
    const engine::Tween empty;
    for (bool complete : {false, true}) {
        EXPECT_FALSE(TweenExtensions::KillIfActiveOrPlaying(paused, complete));
        EXPECT_FALSE(TweenExtensions::KillIfPlaying(paused, complete));
        EXPECT_FALSE(TweenExtensions::KillIfActiveOrPlaying(ended, complete));
        EXPECT_FALSE(TweenExtensions::KillIfPlaying(ended, complete));
        EXPECT_FALSE(TweenExtensions::KillIfActiveOrPlaying(empty, complete));
        EXPECT_FALSE(TweenExtensions::KillIfPlaying(empty, complete));
    }
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_EQ(completions_, 0);
}

TEST_F(TweenExtensionsTest, ARunningSequenceStopsWithoutItsCompletionStep) {
    bool counted = false;
    engine::Sequence popIn = engine::tween::NewSequence();
    popIn.Append(Move(1.0f)).OnComplete([&] { counted = true; });
    engine_.RunFrame();
    EXPECT_TRUE(TweenExtensions::KillIfActiveOrPlaying(popIn, false));
    for (int i = 0; i < 8; ++i)
        engine_.RunFrame();
    EXPECT_FALSE(counted);
    EXPECT_FLOAT_EQ(value_, 0.25f);
}

}  // namespace
}  // namespace AppCore
