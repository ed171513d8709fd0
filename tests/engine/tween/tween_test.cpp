/*
 * Runs tweens frame by frame on an engine with a fixed quarter-second step and checks the values,
 * callbacks and handle states they leave behind. The fixture's tests mostly animate one shared
 * float through a getter and setter. A test makes a tween, chains its settings, then runs frames,
 * since a tween left alone moves only when the engine does. The last two tests build their own
 * engines, because one has to outlive its engine and the other needs an engine without modules.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/misuse.h"

namespace engine {
namespace {

// Frames of exactly a quarter second keep the expected values exact.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.RunFrame();
    }
    // Both lambdas capture the fixture, so a test can change value_ directly between making the
    // tween and its first step. The returned handle may be dropped: the tween plays on without it.
    Tween FloatTween(float end, float duration) {
        return tween::To<float>([this] { return value_; }, [this](float v) { value_ = v; }, end, duration);
    }

    // Built anew for each test, as gtest makes a fresh fixture, so the checks on ActiveCount start
    // from zero.
    Engine engine_{{.fixedStep = 0.25}};
    float value_ = 0.0f;
};

// Half way through, the default ease stands at 1 - (1 - 0.5)^2 = 0.75, so the value is 2 + 4 *
// 0.75 = 5. The end is compared exactly, because the last step must land on the target itself.
// IsSet stays true afterwards: it tells that the handle was once given a tween, not that the tween
// still plays.
TEST_F(TweenTest, EasesOutQuadByDefaultAndEndsExactly) {
    value_ = 2.0f;
    int completions = 0;
    Tween tween = FloatTween(6.0f, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(value_, 2.0f);  // nothing moves before the first step
    Frames(2);
    EXPECT_FLOAT_EQ(value_, 2.0f + 4.0f * 0.75f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsPlaying());
    Frames(2);
    EXPECT_EQ(value_, 6.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsSet());
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0);
}

// Starting from 6, half way to 10 is 8. Had the start been read at creation, when the value was 0,
// the result would be 5.
TEST_F(TweenTest, StartValueIsReadAtTheFirstStep) {
    FloatTween(10.0f, 1.0f).SetEase(Ease::Linear);
    value_ = 6.0f;  // moved after creation, before the first frame
    Frames(2);
    EXPECT_FLOAT_EQ(value_, 8.0f);
}

TEST_F(TweenTest, ZeroDurationReachesItsEndAtTheNextStep) {
    bool completed = false;
    FloatTween(3.0f, 0.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(value_, 0.0f);
    Frames(1);
    EXPECT_EQ(value_, 3.0f);
    EXPECT_TRUE(completed);
}

// The start callback sees the value before the first write, hence "start 0.000000". Half a second
// takes two frames; on the second, the step callback comes before completion. A second OnComplete
// adds to the first, and they run in the order added.
TEST_F(TweenTest, CallbacksRunOnStartEveryStepAndAtCompletion) {
    std::vector<std::string> calls;
    FloatTween(1.0f, 0.5f)
        .OnStart([&] { calls.push_back("start " + std::to_string(value_)); })
        .OnStep([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnComplete([&] { calls.push_back("complete 2"); });
    Frames(4);
    const std::vector<std::string> expected{"start 0.000000", "step", "step", "complete", "complete 2"};
    EXPECT_EQ(calls, expected);
}

// Two frames at half scale give 2 * 0.25 * 0.5 = 0.25 s of game time but 0.5 s of real time. At
// scale zero the game tween stands still while the real one plays to its end.
TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    float real = 0.0f;
    tween::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetIgnoreTimeScale();
    FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(value_, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(value_, 0.25f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

// The delay of 0.5 s is used up exactly by the second frame, so the tween starts there with no
// time left over and the value is still 0. The third frame gives 0.25 of 0.5 s, which is half way.
TEST_F(TweenTest, DelayHoldsTheStartBack) {
    bool started = false;
    FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Frames(1);
    EXPECT_FALSE(started);
    Frames(1);
    EXPECT_TRUE(started);
    EXPECT_EQ(value_, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(value_, 0.5f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Tween tween = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Frames(3);
    EXPECT_FLOAT_EQ(value_, 0.25f);
    tween.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(value_, 0.5f);
}

// A plain Kill leaves the value where it was and runs no completion callback. Kill(true) writes
// the end value and calls back before it returns, without waiting for a frame.
TEST_F(TweenTest, KillStopsWhereItStandsOrCompletesWithCallbacks) {
    int completions = 0;
    Tween standing = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frames(1);
    standing.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(value_, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(standing.IsActive());

    Tween completing = FloatTween(9.0f, 1.0f).OnComplete([&] { ++completions; });
    completing.Kill(true);  // before its first step: starts and ends at once
    EXPECT_EQ(value_, 9.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(completing.IsActive());
    completing.Kill(true);
    EXPECT_EQ(completions, 1);
}

// Setters on a handle without a live tween do nothing but still return a handle, so a chain may
// run on. The FAIL callbacks would show if such a call registered anything.
TEST_F(TweenTest, HandlesOfEndedOrMissingTweensAreHarmless) {
    Tween none;
    EXPECT_FALSE(none.IsSet());
    EXPECT_FALSE(none.IsActive());
    none.Pause();
    none.Kill(true);
    none.SetEase(Ease::InQuad).OnComplete([] { FAIL(); });

    Tween ended = FloatTween(1.0f, 0.0f);
    Frames(1);
    ended.SetDelay(1.0f).OnComplete([] { FAIL(); }).Kill(true);
    Frames(1);
    EXPECT_FALSE(ended.IsPlaying());
}

TEST_F(TweenTest, KillFromItsOwnCallbacks) {
    int steps = 0;
    int completions = 0;
    // Declared before it is assigned because the callback captures the handle by reference and
    // must find the running tween in it.
    Tween tween;
    tween = FloatTween(1.0f, 1.0f).OnStep([&] {
        if (++steps == 2) tween.Kill(true);
    });
    tween.OnComplete([&] {
        ++completions;
        tween.Kill(true);  // already completing: nothing more
    });
    Frames(3);
    // The count stays at 2, so completing through Kill runs no further step callback.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value_, 1.0f);
}

TEST_F(TweenTest, ATweenStartedInACompletionCallbackStepsFromTheNextFrame) {
    // The knock-back: out to -1, then back to 0, then done.
    bool done = false;
    // The inner tween is made while the manager is stepping. If it were stepped in that same
    // frame, its quarter second would be over at once and the value would already be 0 at the
    // first check.
    FloatTween(-1.0f, 0.25f).OnComplete([&] { FloatTween(0.0f, 0.25f).OnComplete([&] { done = true; }); });
    Frames(1);
    EXPECT_EQ(value_, -1.0f);
    Frames(1);
    EXPECT_EQ(value_, 0.0f);
    EXPECT_TRUE(done);
}

// The move is tied to its object from the start, while the delayed call needs BindTo. Destroy ends
// both at once, before another frame runs, and Kill(true) on the dead handle cannot bring the
// completion about.
TEST_F(TweenTest, ABoundTweenDiesSilentlyWithItsObject) {
    Object& object = Object::Create("Mover");
    bool completed = false;
    Tween tween = tween::LocalMoveX(object, 4.0f, 1.0f).OnComplete([&] { completed = true; });
    Tween call = tween::DelayedCall(0.5f, [&] { completed = true; }).BindTo(object);
    Frames(1);
    Destroy(object);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(call.IsActive());
    tween.Kill(true);
    Frames(6);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0);
}

// Two frames of a 0.5 s tween report 5 and 10. Nothing is reported at creation, and the third
// frame adds nothing.
TEST_F(TweenTest, NumberTweenReportsEveryStepEndingOnTheTarget) {
    std::vector<float> values;
    tween::Number(0.0f, 10.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    EXPECT_TRUE(values.empty());
    Frames(3);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 10.0f}));
}

// Four frames at half scale are 0.5 s of game time and 1 s of real time, so the real call comes
// first; the game call needs eight.
TEST_F(TweenTest, DelayedCallsRunOnGameOrRealTime) {
    int game = 0;
    int real = 0;
    tween::DelayedCall(1.0f, [&] { ++game; });
    tween::DelayedCall(
        1.0f, [&] { ++real; }, true);
    Time::SetTimeScale(0.5f);
    Frames(4);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Frames(4);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

// Three passes of 0.5 s take six frames. After three, 0.75 s have gone, so the second pass is half
// way back. The third runs forwards again, so an odd number of passes ends on the end value.
TEST_F(TweenTest, YoyoLoopsPlayEveryOtherPassBackwards) {
    Tween tween = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    Frames(3);
    EXPECT_FLOAT_EQ(value_, 0.5f);  // halfway back
    Frames(3);
    EXPECT_EQ(value_, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, FromValueOfTheWrongTypeIsAMisuse) {
    value_ = 5.0f;
    EXPECT_MISUSE(FloatTween(1.0f, 1.0f).From(Vec3(1.0f)), "animates a float, not a 3D vector");
    EXPECT_EQ(value_, 5.0f) << "release ignores the from value";
}

TEST(TweenWithoutEngineTest, HandlesOutliveTheirEngine) {
    Tween kept;
    {
        Engine engine({.fixedStep = 0.25});
        kept = tween::DelayedCall(10.0f, [] {});
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    Engine next({.fixedStep = 0.25});
    // Gives the new engine a tween of its own, which the old handle must not take for the one it
    // named.
    tween::DelayedCall(10.0f, [] {});
    EXPECT_FALSE(kept.IsActive());
}

TEST(TweenWithoutEngineTest, MakingATweenWithoutTheTweenModuleStops) {
    // In this style the death test runs in a freshly started process instead of carrying on from a
    // fork, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Engine bare({.fixedStep = 0.25, .installModules = false});
    EXPECT_DEATH(tween::DelayedCall(1.0f, [] {}), "tweens need a running engine with its tween module");
}

}  // namespace
}  // namespace engine
