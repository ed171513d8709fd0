/*
 * Plays a small controller on a two-object model and checks states, poses and keyed events frame
 * by frame. The clips and the controller are JSON texts that the fixture writes to a temporary
 * content folder; MakeModel loads the controller through the engine, and Frames advances it in
 * steps of 0.1 s. Events reach an EventReceiver on the animated object, whose counters tell how
 * often each one fired. Bad content is tried at the end, as is a clip built in code whose events
 * lie at the edges of its loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"
#include "support/temp_content.h"

namespace {

using engine::Animator;
using engine::Object;
using engine::Vec3;

// Takes the keyed events of the model's clips, as the game's receivers do.
struct EventReceiver : engine::Component {
    VELKAR_REFLECTED(EventReceiver);
    int hits = 0;
    int sheathed = 0;
    // When set, Hit switches this animator off while it is still in the middle of its step.
    Animator* switchOffOnHit = nullptr;
    void Hit() {
        ++hits;
        if (switchOffOnHit) switchOffOnHit->SetEnabled(false);
    }
    void SwordInScabbard() { ++sheathed; }
};
// The names given here are the ones the clips' events carry as "function"; both have to match for
// a call to arrive.
VELKAR_REFLECT(EventReceiver) {
    type.Operation("Hit", &EventReceiver::Hit).Operation("SwordInScabbard", &EventReceiver::SwordInScabbard);
}

// A model with an arm; Idle loops (1 s) and keys a Hit at 0.5 s; Attack (0.5 s, once) swings
// the arm and goes back to Idle at its end; Run loops while "Move" is set.
constexpr const char* kIdle = R"({"length": 1, "loop": true,
    "tracks": [{"path": "Arm", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 2, 0]}]}],
    "events": [{"time": 0.5, "function": "Hit"}]})";
// The event sits exactly at the clip's end, the moment the exit transition also becomes due, so it
// must fire before the state is left.
constexpr const char* kAttack = R"({"length": 0.5,
    "tracks": [{"path": "Arm", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}],
    "events": [{"time": 0.5, "function": "SwordInScabbard"}]})";
// The empty path means the animated object itself, and a single key holds the scale at 2 for the
// whole clip.
constexpr const char* kRun = R"({"length": 1, "loop": true,
    "tracks": [{"path": "", "scale": [{"time": 0, "value": [2, 2, 2]}]}]})";
// The transition from Idle to Run has a duration and so blends; the others give none. Final has
// neither a clip nor transitions of its own, and is entered from any state.
constexpr const char* kController = R"({
    "parameters": [{"name": "Move", "type": "Bool"}, {"name": "Attack", "type": "Trigger"},
                   {"name": "FinalAnim", "type": "Trigger"}],
    "states": [
      {"name": "Idle", "clip": "animations/Idle",
       "transitions": [{"to": "Run", "conditions": [{"parameter": "Move", "mode": "If"}], "duration": 0.5}]},
      {"name": "Run", "clip": "animations/Run",
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Move", "mode": "IfNot"}]}]},
      {"name": "Attack", "clip": "animations/Attack",
       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Final"}],
    "anyStateTransitions": [
      {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]},
      {"to": "Final", "conditions": [{"parameter": "FinalAnim", "mode": "If"}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    // The files are written after the engine has been built, which is early enough because nothing
    // is loaded before MakeModel.
    AnimatorTest() {
        content.Write("animations/Idle.json", kIdle);
        content.Write("animations/Attack.json", kAttack);
        content.Write("animations/Run.json", kRun);
        content.Write("animations/Hero.controller.json", kController);
    }
    // 10 frames a second keeps the times exact.
    velkar_test::TempContent content;
    engine::Engine engine{{.fixedStep = 0.1, .contentDir = content.Dir()}};

    // The child must be called Arm, as the clips find it by that path. The receiver sits on the
    // same object as the animator.
    Animator& MakeModel() {
        Object& model = Object::Create("Model");
        Object::Create("Arm", model);
        receiver = &model.AddComponent<EventReceiver>();
        auto& animator = model.AddComponent<Animator>();
        animator.SetController(engine.Load<engine::AnimatorController>("animations/Hero.controller"));
        return animator;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.RunFrame();
    }
    EventReceiver* receiver = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndWritesItsKeyedPose) {
    Animator& animator = MakeModel();
    Object& arm = *animator.GetObject().Find("Arm");
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_NEAR(arm.LocalPosition().y, 0.6f, 1e-4f);  // 0.3 s into a 0 -> 2 ramp of 1 s
    EXPECT_NEAR(animator.NormalizedTime(), 0.3f, 1e-4f);
    Frames(8);
    EXPECT_NEAR(arm.LocalPosition().y, 0.2f, 1e-4f);  // looped: 1.1 s
}

TEST_F(AnimatorTest, TriggerReachesItsStateAndIsConsumedByTheTransition) {
    Animator& animator = MakeModel();
    Object& arm = *animator.GetObject().Find("Arm");
    Frames(1);
    animator.SetTrigger("Attack");
    // Setting a trigger only marks it; the state changes in the next frame.
    EXPECT_TRUE(animator.IsTriggerSet(Animator::StringToHash("Attack")));
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Attack");
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("Attack")));
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Attack");  // consumed: no restart
    // One frame into the attack: 0.1 s of 0.5 s is a fifth of 90 degrees, so 18.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(arm.LocalRotation()).y), 18.0f, 0.1f);
    // At its end the attack sheathes the sword once and leaves by its exit time.
    Frames(5);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(receiver->sheathed, 1);
    // Idle does not animate the arm's rotation: it stays where the attack left it.
    const engine::Quat left = arm.LocalRotation();
    Frames(3);
    EXPECT_EQ(arm.LocalRotation(), left);
    EXPECT_EQ(receiver->sheathed, 1);
}

TEST_F(AnimatorTest, BoolsDriveTransitionsWithABlend) {
    Animator& animator = MakeModel();
    Object& model = animator.GetObject();
    Frames(1);
    animator.SetBool("Move", true);
    EXPECT_TRUE(animator.GetBool(Animator::StringToHash("Move")));
    Frames(1);
    EXPECT_TRUE(animator.IsInTransition());
    // The blend has begun but Idle is still the current state; Run becomes current once the blend
    // is over.
    EXPECT_EQ(animator.NextStateName(), "Run");
    Frames(2);  // 0.2 s of a 0.5 s blend from scale 1 (unanimated) towards 2
    // Two fifths of the blend are done: 1 + 0.4 * (2 - 1) = 1.4.
    EXPECT_NEAR(model.LocalScale().x, 1.4f, 1e-3f);
    // Four more frames make 0.6 s, past the end of the 0.5 s blend.
    Frames(4);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_NEAR(model.LocalScale().x, 2.0f, 1e-4f);
    animator.SetBool("Move", false);
    // The way back has no duration, so one frame is enough.
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, KeyedEventFiresOncePerPassAlsoInSlowMotion) {
    Animator& animator = MakeModel();
    Frames(40);  // 4 s of a 1 s loop with its Hit at 0.5 s
    EXPECT_EQ(receiver->hits, 4);

    // Each frame now advances the clip by 0.03 s, so many small steps pass the event's time, and
    // each pass must still count once.
    engine::Time::SetTimeScale(0.3f);
    receiver->hits = 0;
    Frames(100);  // 10 real seconds are 3 s of game time
    EXPECT_EQ(receiver->hits, 3);
    // Normalized time goes on counting passes and does not wrap: four from the first part and
    // three from this one.
    EXPECT_NEAR(animator.NormalizedTime(), 7.0f, 1e-3f);

    // With time standing still, frames run but the event must not fire again.
    engine::Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(receiver->hits, 3);
}

TEST_F(AnimatorTest, SwitchedOffFreezesThePoseAndCarriesOnWhenBack) {
    Animator& animator = MakeModel();
    Object& arm = *animator.GetObject().Find("Arm");
    Frames(3);
    animator.SetEnabled(false);
    Frames(5);
    EXPECT_NEAR(arm.LocalPosition().y, 0.6f, 1e-4f);
    // A switched-off animator leaves the system's count altogether.
    EXPECT_EQ(engine.Module<engine::AnimationSystem>()->AnimatorCount(), 0);

    // Switching off from inside a keyed event stops the step there.
    animator.SetEnabled(true);
    receiver->switchOffOnHit = &animator;
    // The animator carries on from 0.3 s and reaches the Hit at 0.5 s after two frames; the other
    // eight find it switched off, so time and hit count stand still.
    Frames(10);
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, AnyStateTriggerIgnoresTheCurrentStateAndUnknownParametersAreReported) {
    Animator& animator = MakeModel();
    Frames(1);
    animator.SetTrigger("FinalAnim");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Final");
    // Three seconds pass, and with no way out of Final the animator stays there.
    Frames(30);  // an empty state holds
    EXPECT_EQ(animator.CurrentStateName(), "Final");

    engine::LogCapture capture;
    animator.SetTrigger("Jump");
    // The repeated call must not add a second warning.
    animator.SetTrigger("Jump");
    // Attack exists but is a trigger, so using it as a bool is reported as the wrong kind.
    animator.SetBool("Attack", true);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "is not a trigger parameter"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "is not a bool parameter"), 1);
}

TEST_F(AnimatorTest, AnimatorComesFromASceneFile) {
    auto roots = engine::ReadSceneText(R"({"objects": [{"name": "Boss", "children": [{"name": "Arm"}],
        "components": [{"type": "EventReceiver"},
                       {"type": "Animator", "controller": "animations/Hero.controller", "speed": 2}]}]})",
                                       "boss scene");
    engine.Adopt(engine.ActiveScene(), std::move(roots));
    auto* animator = engine.ActiveScene().Find("Boss")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Frames(3);  // twice as fast: 0.6 s
    // At normal speed the three frames would end at 0.3 s, before the Hit at 0.5 s; the doubled
    // speed read from the scene carries them past it.
    EXPECT_EQ(animator->GetObject().GetComponent<EventReceiver>()->hits, 1);
}

TEST_F(AnimatorTest, BadControllerNamesTheFileAndField) {
    // State B is named as a target but not declared.
    content.Write("animations/Broken.json", R"({"states": [{"name": "A",
        "transitions": [{"to": "B"}]}]})");
    content.Write("animations/Unsorted.json", R"({"tracks": [{"path": "Arm",
        "position": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]})");
    try {
        engine.Load<engine::AnimatorController>("animations/Broken");
        FAIL() << "loaded a controller with a transition into nowhere";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("Broken.json"), std::string::npos);
        // The field path counts from zero, so it leads straight to the faulty entry in the file.
        EXPECT_EQ(error.Field(), "states[0].transitions[0].to");
    }
    try {
        engine.Load<engine::AnimationClip>("animations/Unsorted");
        FAIL() << "loaded a clip with keys out of order";
    } catch (const engine::ContentError& error) {
        // The second key is the one blamed: its 0.5 comes after a 1.
        EXPECT_EQ(error.Field(), "tracks[0].position[1].time");
    }
}

}  // namespace

namespace {

TEST(AnimatorEvents, EventAtTheEndOfALoopFiresOncePerPassAndAnUncheckedControllerIsChecked) {
    engine::Engine engine({.fixedStep = 0.3});
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->loop = true;
    clip->length = 1.0f;
    // The events are added out of time order on purpose of the two edges: one at the end of the
    // loop, one at its start.
    clip->events.push_back({1.0f, "Hit"});
    clip->events.push_back({0.0f, "SwordInScabbard"});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states.push_back({"Loop", clip, 1.0f, {}});
    Object& model = Object::Create("Model");
    auto& receiver = model.AddComponent<EventReceiver>();
    auto& animator = model.AddComponent<Animator>();
    animator.SetController(controller);  // never prepared: the animator checks it
    for (int i = 0; i < 11; ++i)
        engine.RunFrame();            // 3.3 s in steps of 0.3 s that straddle each loop's end
    EXPECT_EQ(receiver.hits, 3);      // at 1, 2 and 3 s
    EXPECT_EQ(receiver.sheathed, 4);  // at 0, 1, 2 and 3 s
    EXPECT_TRUE(controller->IsPrepared());

    // A controller without states: the animator logs the problem instead of throwing, and has no
    // current state afterwards.
    auto broken = std::make_shared<engine::AnimatorController>();
    engine::LogCapture capture;
    animator.SetController(broken);
    engine.RunFrame();
    EXPECT_TRUE(capture.Contains("at least one state"));
    EXPECT_EQ(animator.CurrentStateName(), "");
}

}  // namespace
