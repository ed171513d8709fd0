/*
 * Steps an engine by fixed frames and checks where a sequence's playhead has put its members,
 * which callbacks ran and in what order, and when handles stop being active. Tests build the whole
 * timeline first, since the first step closes it to additions, and then advance it frame by frame.
 * With the fixture's step of 0.25 s, the frame counts translate directly into timeline positions:
 * four frames are one second.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/misuse.h"

namespace engine {
namespace {

class SequenceTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine_.RunFrame();
    }
    // The tween reads and writes the caller's variable by reference, so the variable must live as
    // long as the tween can still run.
    Tween FloatTween(float& value, float end, float duration) {
        return tween::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }

    Engine engine_{{.fixedStep = 0.25}};
};

TEST(SequenceSpringboardTest, MembersKeepTheirEasingsOnALinearTimeline) {
    // A step of 1/32 s is exact in binary, so whole frames land exactly on the boundaries: 8
    // frames for the rise and 8 for the fall.
    Engine engine({.fixedStep = 1.0 / 32});
    Object& player = Object::Create("Player");
    int completions = 0;
    Sequence jump = tween::NewSequence();
    jump.Append(tween::LocalMoveY(player, 3.0f, 0.25f).SetEase(Ease::OutQuad))
        .Append(tween::LocalMoveY(player, 0.0f, 0.25f).SetEase(Ease::InQuad));
    EXPECT_FLOAT_EQ(jump.Duration(), 0.5f);
    // Duration is read while the sequence holds just the two moves, giving 0.5 s. Inserted at 0,
    // the turn runs beside them and does not lengthen the timeline.
    jump.Insert(0.0f,
                tween::LocalRotate(player, Vec3(0.0f, -1440.0f, 0.0f), jump.Duration(), RotateMode::FullAngle)
                    .SetEase(Ease::Linear))
        .OnComplete([&] { ++completions; });

    engine.RunFrame();  // 1/32 s: an eighth of the rise, a sixteenth of four turns
    EXPECT_FLOAT_EQ(player.LocalPosition().y, 3.0f * EaseValue(Ease::OutQuad, 0.125f));
    // A sixteenth of -1440 degrees is -90, which is reported as 270.
    EXPECT_NEAR(player.LocalEulerAngles().y, 270.0f, 1e-3f);
    for (int i = 0; i < 7; ++i)
        engine.RunFrame();
    EXPECT_FLOAT_EQ(player.LocalPosition().y, 3.0f);
    for (int i = 0; i < 4; ++i)
        engine.RunFrame();
    // Twelve frames are 0.375 s, half of the fall: InQuad gives 0.25 there, so y is 3 - 0.75 =
    // 2.25.
    EXPECT_FLOAT_EQ(player.LocalPosition().y, 3.0f - 3.0f * EaseValue(Ease::InQuad, 0.5f));
    EXPECT_EQ(completions, 0);
    for (int i = 0; i < 4; ++i)
        engine.RunFrame();
    EXPECT_EQ(player.LocalPosition().y, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(jump.IsActive());
    const Quat turned = player.LocalRotation();
    // Four whole turns end at the starting orientation. A quaternion and its negative are the same
    // rotation, so w may be 1 or -1.
    EXPECT_NEAR(std::abs(turned.w), 1.0f, 1e-4f);
}

TEST_F(SequenceTest, MembersStartWhenThePlayheadReachesThem) {
    // Pop-in: each object is activated by its own tween's start and grows its Y scale from 0.
    std::vector<Object*> objects;
    Sequence popIn = tween::NewSequence();
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        Object& object = Object::Create("Item" + std::to_string(i));
        object.SetLocalScale({2.0f, 1.0f, 2.0f});
        object.SetActive(false);
        // From sets the scale to 0 at once, long before the playhead arrives; the check on
        // objects[2] before the first frame relies on this.
        Tween grow = tween::LocalScaleY(object, 1.0f, 0.5f).From(0.0f);
        grow.OnStart([&object] { object.SetActive(true); });
        popIn.Append(grow);
        objects.push_back(&object);
    }
    popIn.OnComplete([&] { ++completions; });
    EXPECT_EQ(objects[2]->LocalScale().y, 0.0f);

    Frames(1);
    EXPECT_TRUE(objects[0]->ActiveSelf());
    // Half of the grow time has passed. No ease was set, and 0.75 instead of 0.5 shows that the
    // default is not linear; it is the value OutQuad has at one half.
    EXPECT_FLOAT_EQ(objects[0]->LocalScale().y, 0.75f);
    EXPECT_EQ(objects[0]->LocalScale().x, 2.0f);
    EXPECT_FALSE(objects[1]->ActiveSelf());
    EXPECT_EQ(objects[1]->LocalScale().y, 0.0f);
    // Six frames in all make 1.5 s, the length of three members of 0.5 s.
    Frames(5);
    for (Object* object : objects) {
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(object->LocalScale(), Vec3(2.0f, 1.0f, 2.0f));
    }
    EXPECT_EQ(completions, 1);
}

// Completion waits for a step even with nothing to play, so a handler attached after creation is
// not missed.
TEST_F(SequenceTest, AnEmptySequenceCompletesAtTheNextStep) {
    bool completed = false;
    tween::NewSequence().OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed);
    Frames(1);
    EXPECT_TRUE(completed);
}

TEST_F(SequenceTest, CallbacksAndIntervalsTakeTheirPlaces) {
    float value = 0.0f;
    std::vector<std::string> calls;
    // The move fills 0 to 0.5 s and the interval 0.5 to 1 s, with a callback at the end of each.
    // InsertCallback takes an absolute time, so it runs first although it is added last.
    tween::NewSequence()
        .Append(FloatTween(value, 1.0f, 0.5f))
        .AppendCallback([&] { calls.push_back("after move"); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("after interval"); })
        .InsertCallback(0.25f, [&] { calls.push_back("at 0.25"); })
        .OnComplete([&] { calls.push_back("complete"); });
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"at 0.25"});
    Frames(1);
    EXPECT_EQ(calls.back(), "after move");
    // At 0.75 s the playhead is inside the interval, so no call is added.
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);
    Frames(1);
    // The last callback and the completion share the frame at 1 s, and the timeline's own callback
    // comes first.
    const std::vector<std::string> expected{"at 0.25", "after move", "after interval", "complete"};
    EXPECT_EQ(calls, expected);
}

TEST_F(SequenceTest, EndlessRestartLoopsBeginAgainFromTheStart) {
    Vec2 position{0.0f};
    auto get = [&] { return position; };
    auto set = [&](Vec2 v) { position = v; };
    // A count of -1 loops without end, so this sequence stops only when it is killed.
    Sequence loop = tween::NewSequence().SetLoops(-1, LoopType::Restart);
    loop.Append(tween::To<Vec2>(get, set, Vec2(10.0f, 0.0f), 0.5f).SetEase(Ease::Linear))
        .Append(tween::To<Vec2>(get, set, Vec2(0.0f, 0.0f), 0.5f).SetEase(Ease::Linear));
    Frames(1);
    EXPECT_FLOAT_EQ(position.x, 5.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(position.x, 5.0f);  // on the way back
    Frames(1);
    EXPECT_FLOAT_EQ(position.x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(position.x, 5.0f);  // second cycle, out again
    // Forty frames are ten whole cycles of 1 s, so x is again halfway out.
    Frames(40);
    EXPECT_TRUE(loop.IsPlaying());
    // A plain Kill leaves the value where it is: x stays at 5 after one more frame.
    loop.Kill();
    Frames(1);
    EXPECT_FALSE(loop.IsActive());
    EXPECT_FLOAT_EQ(position.x, 5.0f);
}

TEST_F(SequenceTest, CompletingKillRunsTheRestInOrder) {
    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> calls;
    Sequence sequence = tween::NewSequence();
    sequence.Append(FloatTween(a, 1.0f, 1.0f).OnComplete([&] { calls.push_back("a"); }))
        .AppendCallback([&] { calls.push_back("between"); })
        .Append(FloatTween(b, 2.0f, 1.0f).OnStart([&] { calls.push_back("b start"); }))
        .OnComplete([&] { calls.push_back("complete"); });
    Frames(1);
    // The playhead is at 0.25 s of 2 s. Passing true runs what is left: the first member finishes,
    // the callback runs, the second member starts and finishes, and the sequence completes last.
    sequence.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    const std::vector<std::string> expected{"a", "between", "b start", "complete"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AMemberCallbackCanKillItsSequence) {
    float a = 0.0f;
    bool reachedLater = false;
    Sequence sequence = tween::NewSequence();
    // The kill happens while the sequence is being stepped. The callback after it sits at the same
    // 0.25 s and would run in this very frame, so the sequence must notice the kill between
    // members.
    sequence.Append(FloatTween(a, 1.0f, 0.25f).OnComplete([&] { sequence.Kill(); }))
        .AppendCallback([&] { reachedLater = true; })
        .OnComplete([&] { reachedLater = true; });
    Frames(3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(reachedLater);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, AMemberWhoseObjectIsGoneIsSkipped) {
    Object& first = Object::Create("First");
    Object& second = Object::Create("Second");
    bool firstCompleted = false;
    bool completed = false;
    tween::NewSequence()
        .Append(tween::LocalMoveX(first, 1.0f, 0.5f).OnComplete([&] { firstCompleted = true; }))
        .Append(tween::LocalMoveX(second, 1.0f, 0.5f))
        .OnComplete([&] { completed = true; });
    Frames(1);
    // The first member is halfway through. It is dropped without its OnComplete, and the sequence
    // still plays the second member and completes by 1 s.
    Destroy(first);
    Frames(3);
    EXPECT_FALSE(firstCompleted);
    EXPECT_TRUE(completed);
    EXPECT_EQ(second.LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, PausingTheSequenceHoldsItsMembers) {
    float value = 0.0f;
    Tween member = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence sequence = tween::NewSequence().Append(member);
    Frames(1);
    EXPECT_TRUE(member.IsPlaying());
    sequence.Pause();
    // A member has no play state of its own: it reports that of its sequence.
    EXPECT_FALSE(member.IsPlaying());
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    LogCapture log;
    // The sequence owns its members' lifetime, so killing one directly is refused with a warning
    // and the member stays active.
    member.Kill();
    EXPECT_TRUE(member.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Warning, "killed with its sequence"), 1);
}

TEST_F(SequenceTest, SequencesNest) {
    float a = 0.0f;
    float b = 0.0f;
    Sequence inner = tween::NewSequence().Append(FloatTween(a, 1.0f, 0.5f).SetEase(Ease::Linear));
    Sequence outer =
        tween::NewSequence().Append(inner).Append(FloatTween(b, 1.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // At 0.75 s the inner sequence has ended at 0.5 s and b is halfway through its own half
    // second.
    Frames(2);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Frames(1);
    EXPECT_FALSE(outer.IsActive());
    // The nested sequence ends together with the outer one, so its handle goes inactive too.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, CompletingAnEndlessLoopEndsItsCurrentPass) {
    float value = 0.0f;
    bool completed = false;
    Sequence loop = tween::NewSequence().SetLoops(-1);
    loop.Append(FloatTween(value, 4.0f, 0.5f).SetEase(Ease::Linear))
        .Append(FloatTween(value, 1.0f, 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { completed = true; });
    Frames(5);  // a quarter into the second pass
    // The second pass starts from the 0 of the first pass, not from the 1 the last pass left:
    // halfway from 0 to 4 is 2, while from 1 it would be 2.5.
    EXPECT_FLOAT_EQ(value, 2.0f);
    // An endless loop has no last pass, so completing it means finishing the present one, where
    // the second member ends at 1.
    loop.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(loop.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndRunCallbacksGoingForward) {
    float a = 0.0f;
    float b = 0.0f;
    int calls = 0;
    // Three passes of 1 s, four frames each: forward, backward, forward. The callback at 0.5 s
    // therefore runs twice, not three times.
    Sequence sequence = tween::NewSequence().SetLoops(3, LoopType::Yoyo);
    sequence.Append(FloatTween(a, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(FloatTween(b, 1.0f, 0.5f).SetEase(Ease::Linear));
    Frames(4);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(calls, 1);
    Frames(1);  // backwards: b comes down first, a is untouched
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 1.0f);
    Frames(3);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(calls, 1);
    Frames(4);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, PlacementMistakesAreMisuse) {
    float value = 0.0f;
    Tween running = FloatTween(value, 1.0f, 1.0f);
    Frames(1);
    Sequence sequence = tween::NewSequence().AppendInterval(5.0f);
    EXPECT_MISUSE(sequence.Append(running), "has already started playing");
    // The refused tween is left as it was and goes on playing by itself.
    EXPECT_TRUE(running.IsPlaying());
    EXPECT_MISUSE(sequence.Append(sequence), "cannot hold itself");
    // This step starts the sequence. Its 5 s interval keeps it running, so the refusals below come
    // from the timeline being closed and not from the sequence having ended.
    Frames(1);
    EXPECT_MISUSE(sequence.Append(FloatTween(value, 2.0f, 1.0f)), "before the sequence's first step");
    EXPECT_MISUSE(sequence.AppendInterval(1.0f), "before the sequence's first step");
}

}  // namespace
}  // namespace engine
