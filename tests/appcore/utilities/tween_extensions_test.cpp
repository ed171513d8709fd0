/*
 * Checks when the kill helpers end a tween and what they report. The fixture's Move builds a
 * one-second linear tween on value_ that counts its completions. The tests run frames of a quarter
 * second, call a helper, and compare its result with the tween's state, the value reached and the
 * count.
 */
#include "appcore/utilities/tween_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace AppCore {
namespace {

class TweenExtensionsTest : public ::testing::Test {
protected:
    // The callbacks write into the fixture, and the tween starts from whatever value_ holds when
    // it begins.
    engine::Tween Move(float end) {
        return engine::tween::To<float>([this] { return value_; }, [this](float v) { value_ = v; }, end, 1.0f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([this] { ++completions_; });
    }

    // A quarter second is exact in binary, so four frames cover a tween of one second.
    engine::Engine engine_{{.fixedStep = 0.25}};
    float value_ = 0.0f;
    int completions_ = 0;
};

// Both helpers, both ways: where it stands without the completion, or at its end after it.
TEST_F(TweenExtensionsTest, APlayingTweenIsKilledWhereItStandsOrAfterCompleting) {
    using Helper = bool (*)(const engine::Tween&, bool);
    // Both helpers share one signature, so a single loop can put them through the same cases.
    const Helper helpers[] = {&TweenExtensions::KillIfActiveOrPlaying, &TweenExtensions::KillIfPlaying};
    for (Helper kill : helpers) {
        for (const bool complete : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << (kill == helpers[0] ? "KillIfActiveOrPlaying" : "KillIfPlaying") << " complete "
                         << complete);
            value_ = 0.0f;
            completions_ = 0;
            engine::Tween tween = Move(8.0f);
            engine_.RunFrame();
            EXPECT_TRUE(kill(tween, complete));
            EXPECT_FALSE(tween.IsActive());
            // One frame is a quarter of the way from 0 to 8, hence 2; completing first jumps to
            // the end value 8.
            EXPECT_FLOAT_EQ(value_, complete ? 8.0f : 2.0f);
            EXPECT_EQ(completions_, complete ? 1 : 0);
            // A further frame shows that a killed tween does not complete late, or a second time.
            engine_.RunFrame();
            EXPECT_EQ(completions_, complete ? 1 : 0);
        }
    }
}

// A tween inside a sequence ends with its sequence: the kill is refused, and so reported.
TEST_F(TweenExtensionsTest, ATweenInsideASequenceIsNotReportedKilled) {
    engine::Sequence sequence = engine::tween::NewSequence();
    engine::Tween member = Move(1.0f);
    sequence.Append(member);
    engine_.RunFrame();
    // The refusals below mean something only if the member is really running; a tween at rest
    // would be refused anyway.
    ASSERT_TRUE(member.IsPlaying());
    for (const bool complete : {false, true}) {
        EXPECT_FALSE(TweenExtensions::KillIfActiveOrPlaying(member, complete));
        EXPECT_FALSE(TweenExtensions::KillIfPlaying(member, complete));
    }
    EXPECT_TRUE(member.IsPlaying());
    // With the frame above this makes five, enough for the one-second member to finish undisturbed
    // and complete once.
    for (int i = 0; i < 4; ++i)
        engine_.RunFrame();
    EXPECT_FLOAT_EQ(value_, 1.0f);
    EXPECT_EQ(completions_, 1);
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
    // The paused tween survives even the calls with complete set: it is neither ended nor carried
    // to its end value.
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_EQ(completions_, 0);
}

TEST_F(TweenExtensionsTest, ARunningSequenceStopsWithoutItsCompletionStep) {
    bool counted = false;
    engine::Sequence popIn = engine::tween::NewSequence();
    // Append gives back the sequence, so this completion step belongs to the sequence and not to
    // the tween inside it.
    popIn.Append(Move(1.0f)).OnComplete([&] { counted = true; });
    engine_.RunFrame();
    EXPECT_TRUE(TweenExtensions::KillIfActiveOrPlaying(popIn, false));
    // Two seconds are twice the sequence's length, so a sequence still running would have
    // completed by now.
    for (int i = 0; i < 8; ++i)
        engine_.RunFrame();
    EXPECT_FALSE(counted);
    // The value stays where the single frame before the kill left it.
    EXPECT_FLOAT_EQ(value_, 0.25f);
}

}  // namespace
}  // namespace AppCore
