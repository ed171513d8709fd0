// Plain value tweens (an object's or a UI element's value, nothing attached) are stepped in
// the manager's lanes; everything else in the general step. These tests hold the two to the
// same results: each plays a tween made by the one-liners next to a twin made through a
// getter/setter pair, which always plays in the general step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// One object moved by the one-liners, one by getter/setter twins of the same tweens.
struct TwinObjects {
    Object& lane = Object::Create("Lane");
    Object& general = Object::Create("General");

    // Position, one axis of the scale and the rotation: a tween of each lane's kind.
    std::vector<Tween> LaneTweens(float duration) {
        return {tween::LocalMove(lane, Vec3(3.0f, -1.0f, 2.5f), duration),
                tween::LocalScaleY(lane, 4.0f, duration),
                tween::LocalRotate(lane, EulerToQuat(Vec3(0.0f, 120.0f, 30.0f)), duration)};
    }
    std::vector<Tween> GeneralTweens(float duration) {
        Object* target = &general;
        return {tween::To<Vec3>([target] { return target->LocalPosition(); },
                                [target](Vec3 v) { target->SetLocalPosition(v); }, Vec3(3.0f, -1.0f, 2.5f),
                                duration),
                tween::To<float>([target] { return target->LocalScale().y; },
                                 [target](float y) {
                                     Vec3 scale = target->LocalScale();
                                     scale.y = y;
                                     target->SetLocalScale(scale);
                                 },
                                 4.0f, duration),
                tween::To<Quat>([target] { return target->LocalRotation(); },
                                [target](Quat q) { target->SetLocalRotation(q); },
                                EulerToQuat(Vec3(0.0f, 120.0f, 30.0f)), duration)};
    }
};

void ExpectSamePose(const Object& lane, const Object& general) {
    EXPECT_EQ(lane.LocalPosition(), general.LocalPosition());
    EXPECT_EQ(lane.LocalScale(), general.LocalScale());
    EXPECT_EQ(lane.LocalRotation(), general.LocalRotation());
}

struct TimingCase {
    std::string name;
    float duration;
    std::function<void(Tween&)> setUp;
};

TEST(TweenLanesTest, PlayTheSameValuesAsTheGeneralStep) {
    const std::vector<TimingCase> cases = {
        {"one pass", 0.7f, [](Tween&) {}},
        {"zero duration", 0.0f, [](Tween&) {}},
        {"endless restart, linear", 0.4f, [](Tween& t) { t.SetLoops(-1).SetEase(Ease::Linear); }},
        {"endless yoyo", 0.3f, [](Tween& t) { t.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InQuad); }},
        {"three yoyo passes after a delay", 0.35f,
         [](Tween& t) { t.SetLoops(3, LoopType::Yoyo).SetEase(Ease::InOutQuad).SetDelay(0.3f); }},
        {"overshooting and snapped", 0.5f,
         [](Tween& t) { t.SetLoops(2).SetEase(Ease::OutElastic).SetSnapping(); }},
        {"real time, flashing", 0.6f, [](Tween& t) { t.SetEase(Ease::Flash, 3.0f).SetIgnoreTimeScale(); }},
    };
    for (const TimingCase& timing : cases) {
        SCOPED_TRACE(timing.name);
        Engine engine({.fixedStep = 1.0 / 60});
        TwinObjects twins;
        std::vector<Tween> lane = twins.LaneTweens(timing.duration);
        std::vector<Tween> general = twins.GeneralTweens(timing.duration);
        for (std::size_t i = 0; i < lane.size(); ++i) {
            timing.setUp(lane[i]);
            timing.setUp(general[i]);
        }
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == 50) Time::SetTimeScale(0.5f);
            engine.RunFrame();
            ExpectSamePose(twins.lane, twins.general);
            for (std::size_t i = 0; i < lane.size(); ++i) {
                ASSERT_EQ(lane[i].IsActive(), general[i].IsActive()) << "frame " << frame;
                ASSERT_EQ(lane[i].Elapsed(), general[i].Elapsed()) << "frame " << frame;
            }
        }
        Time::SetTimeScale(1.0f);
    }
}

TEST(TweenLanesTest, HandleCallsAndLateCallbacksKeepThePlayOfTheGeneralStep) {
    Engine engine({.fixedStep = 1.0 / 60});
    TwinObjects twins;
    const Vec3 start(0.5f, 0.5f, 0.5f);
    std::vector<Tween> lane = twins.LaneTweens(0.5f);
    std::vector<Tween> general = twins.GeneralTweens(0.5f);
    lane[0].From(start);
    general[0].From(start);
    std::vector<int> steps(2, 0);
    std::vector<int> completions(2, 0);
    // What happens to both at a frame; the Vec3 tween gets callbacks late, the others not.
    const std::vector<std::pair<int, std::function<void(Tween&, int, bool)>>> script = {
        {0, [](Tween& t, int, bool) { t.SetLoops(-1, LoopType::Yoyo); }},
        {10, [](Tween& t, int, bool) { t.Pause(); }},
        {20, [](Tween& t, int, bool) { t.Play(); }},
        {25, [](Tween& t, int, bool) { t.SetEase(Ease::InOutQuad).SetIgnoreTimeScale(); }},
        {40,
         [&](Tween& t, int twin, bool first) {
             if (first) t.OnStep([&steps, twin] { ++steps[twin]; });
         }},
        {70,
         [&](Tween& t, int twin, bool first) {
             if (first) t.OnComplete([&completions, twin] { ++completions[twin]; });
             EXPECT_TRUE(t.Kill(true));  // an endless loop ends at the end of its pass
         }},
    };
    for (int frame = 0; frame < 100; ++frame) {
        for (const auto& [at, act] : script) {
            if (at != frame) continue;
            for (std::size_t i = 0; i < lane.size(); ++i) {
                act(lane[i], 0, i == 0);
                act(general[i], 1, i == 0);
            }
        }
        if (frame == 30) Time::SetTimeScale(0.25f);
        engine.RunFrame();
        ExpectSamePose(twins.lane, twins.general);
        for (std::size_t i = 0; i < lane.size(); ++i) {
            ASSERT_EQ(lane[i].IsPlaying(), general[i].IsPlaying()) << "frame " << frame;
            ASSERT_EQ(lane[i].Elapsed(), general[i].Elapsed()) << "frame " << frame;
        }
    }
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(steps[0], 30);
    EXPECT_EQ(steps[0], steps[1]);
    EXPECT_EQ(completions[0], 1);
    EXPECT_EQ(completions[1], 1);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0);
}

TEST(TweenLanesTest, TheLaterTweenOfAValueWinsWhicheverStepPlaysIt) {
    auto general = [](Object& object, float x) {
        Object* target = &object;
        tween::To<float>([target] { return target->LocalPosition().x; },
                         [target](float v) {
                             target->SetLocalPosition({v, 0.0f, 0.0f});
                         },
                         x, 1.0f)
            .SetEase(Ease::Linear);
    };
    for (const bool laneSecond : {true, false}) {
        SCOPED_TRACE(laneSecond ? "the lane tween made second" : "the general tween made second");
        Engine engine({.fixedStep = 0.25});
        Object& object = Object::Create("Shared");
        if (laneSecond) general(object, 8.0f);
        tween::LocalMoveX(object, 4.0f, 1.0f).SetEase(Ease::Linear);
        if (!laneSecond) general(object, 8.0f);
        engine.RunFrame();
        // The second starts from where the first put the value in the same step: 2 + 2 / 4,
        // or 1 + 7 / 4.
        EXPECT_FLOAT_EQ(object.LocalPosition().x, laneSecond ? 2.5f : 2.75f);
    }
}

TEST(TweenLanesTest, TweensOfOneValueInOneLaneWriteInTheirOrder) {
    Engine engine({.fixedStep = 0.25});
    Object& object = Object::Create("Shared");
    Tween first = tween::LocalMoveX(object, 8.0f, 1.0f).SetEase(Ease::Linear);
    Tween second = tween::LocalMoveX(object, 4.0f, 1.0f).SetEase(Ease::Linear);
    engine.RunFrame();
    // The second starts from what the first wrote in the same step: 2 + 2 / 4.
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 2.5f);
    // A callback sends the second to the general step, where it still writes after the
    // first: from its start of 2 half way to 4, not the first's 4.
    second.OnStep([] {});
    engine.RunFrame();
    EXPECT_FLOAT_EQ(object.LocalPosition().x, 3.0f);
    EXPECT_TRUE(first.IsPlaying());
}

TEST(TweenLanesTest, ATweenWhoseObjectIsDestroyedIsSkippedAndNeverTouchesIt) {
    Engine engine({.fixedStep = 0.25});
    Object& doomed = Object::Create("Doomed");
    Object& resting = Object::Create("Resting");
    Object& keeper = Object::Create("Keeper");
    Tween own = tween::LocalScale(doomed, 3.0f, 1.0f).SetLoops(-1);
    Tween paused = tween::LocalMoveX(resting, 3.0f, 1.0f).SetLoops(-1);
    // Bound to another object: it plays on, but writes nothing into the destroyed one.
    Tween elsewhere = tween::LocalMoveY(doomed, 5.0f, 1.0f).SetLoops(-1).BindTo(keeper);
    Tween survivor = tween::LocalMoveY(keeper, 2.0f, 0.5f).SetEase(Ease::Linear);
    engine.RunFrame();
    paused.Pause();
    Destroy(doomed);
    Destroy(resting);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(paused.IsActive());
    for (int frame = 0; frame < 4; ++frame)
        engine.RunFrame();  // the objects' memory is released after the first of these
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(keeper.LocalPosition().y, 2.0f);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 1);
}

TEST(TweenLanesTest, AnObjectDestroyedByAnEarlierTweenInTheSameStepIsNotWritten) {
    Engine engine({.fixedStep = 0.25});
    Object& mover = Object::Create("Mover");
    Object& doomed = Object::Create("Doomed");
    Tween first = tween::LocalMoveX(mover, 8.0f, 1.0f).SetEase(Ease::Linear);
    Tween second = tween::LocalMoveX(doomed, 8.0f, 1.0f).SetEase(Ease::Linear);
    float afterTheLane = -1.0f;
    // Made last, so it steps after both: the destroyed object is still in memory then.
    tween::DelayedCall(0.5f, [&] { afterTheLane = doomed.LocalPosition().x; });
    engine.RunFrame();
    EXPECT_FLOAT_EQ(doomed.LocalPosition().x, 2.0f);
    // The first one's step callback destroys the second one's object just before its step.
    first.OnStep([&] {
        if (doomed.IsAlive()) Destroy(doomed);
    });
    engine.RunFrame();
    EXPECT_FLOAT_EQ(mover.LocalPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(afterTheLane, 2.0f);
    EXPECT_FALSE(second.IsActive());
}

TEST(TweenLanesTest, ManyTweensEndingLeaveTheOthersPlayingAndTheirHandlesWorking) {
    Engine engine({.fixedStep = 0.25});
    std::vector<Object*> objects;
    std::vector<Tween> tweens;
    for (int i = 0; i < 600; ++i) {
        Object& object = Object::Create("Mover");
        objects.push_back(&object);
        // Every other tween ends after a frame; the rest loop over two seconds.
        const bool brief = i % 2 == 0;
        tweens.push_back(tween::LocalMoveX(object, 8.0f, brief ? 0.25f : 2.0f)
                             .SetEase(Ease::Linear)
                             .SetLoops(brief ? 1 : -1));
        // A general tween now and then breaks the lane into runs.
        if (i % 100 == 50) tween::DelayedCall(10.0f, [] {});
    }
    engine.RunFrame();
    tweens[101].Pause();
    engine.RunFrame();  // the ended ones are gone from the lane after this step
    tweens[103].Kill();
    for (int frame = 0; frame < 2; ++frame)
        engine.RunFrame();
    for (int i = 1; i < 600; i += 2) {
        SCOPED_TRACE(i);
        const float expected = i == 101 ? 1.0f : (i == 103 ? 2.0f : 4.0f);
        EXPECT_FLOAT_EQ(objects[i]->LocalPosition().x, expected);
        EXPECT_EQ(tweens[i].IsActive(), i != 103);
        EXPECT_FLOAT_EQ(tweens[i].Elapsed(), i == 101 ? 0.25f : (i == 103 ? 0.0f : 1.0f));
    }
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 299 + 6);
    TweenManager::Current()->KillAll();
    engine.RunFrame();
    EXPECT_FALSE(tweens[1].IsActive());
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0);
    EXPECT_FLOAT_EQ(objects[1]->LocalPosition().x, 4.0f);
}

TEST(TweenLanesTest, HandlesUsedDuringTheStepSeeWhatTheLanesDid) {
    Engine engine({.fixedStep = 0.25});
    Object& ending = Object::Create("Ending");
    Object& held = Object::Create("Held");
    // Enough tweens that a step's ending ones are not cleared away right after it.
    constexpr int kWaiting = 300;
    for (int i = 0; i < kWaiting; ++i)
        tween::DelayedCall(10.0f, [] {});
    Tween caller = tween::DelayedCall(10.0f, [] {});
    // Both play in their lanes; the first reaches its end in the same step its handle is used.
    Tween last = tween::LocalMoveX(ending, 4.0f, 0.5f).SetEase(Ease::Linear);
    Tween paused = tween::LocalMoveX(held, 4.0f, 1.0f).SetEase(Ease::Linear);
    engine.RunFrame();
    bool once = true;
    caller.OnStep([&] {
        if (!std::exchange(once, false)) return;
        last.SetEase(Ease::InQuad);
        paused.Pause();
    });
    engine.RunFrame();
    EXPECT_FALSE(last.IsActive());
    EXPECT_FLOAT_EQ(ending.LocalPosition().x, 4.0f);
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_FLOAT_EQ(held.LocalPosition().x, 1.0f);
    EXPECT_EQ(TweenManager::Current()->ActiveCount(), kWaiting + 2);

    // The ended tween's handle names nothing, whatever plays its object now.
    Tween next = tween::LocalMoveX(ending, 0.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_FALSE(last.Kill());
    last.Pause();
    engine.RunFrame();
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_FLOAT_EQ(ending.LocalPosition().x, 3.0f);
    paused.Play();
    engine.RunFrame();
    EXPECT_FLOAT_EQ(held.LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(paused.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(ending.LocalPosition().x, 2.0f);
}

}  // namespace
}  // namespace engine
