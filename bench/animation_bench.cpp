// One animation step of a crowd: 1,000 animated characters, each an Animator on a model with
// a body and two arms, playing a looping run clip (position, rotation and scale keys) with a
// keyed event per loop, some of them blending into a second state.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace {

// Sits on the model beside the Animator and gives the clip's event something to call. The event
// refers to the operation by its registered name, so the string below and the one in RunClip must
// stay equal.
struct StepReceiver : engine::Component {
    VELKAR_REFLECTED(StepReceiver);
    int steps = 0;
    void Footstep() { ++steps; }
};
VELKAR_REFLECT(StepReceiver) {
    type.Operation("Footstep", &StepReceiver::Footstep);
}

std::shared_ptr<engine::AnimationClip> RunClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->loop = true;
    for (const char* path : {"Body", "Body/ArmL", "Body/ArmR"}) {
        engine::ClipTrack track;
        track.path = path;
        // Nine keys 0.1 apart, from 0 to 0.8. Position and scale alternate between two values,
        // while rotation steps through 0, 30 and 60, so neighbouring keys always differ.
        for (int key = 0; key <= 8; ++key) {
            float t = static_cast<float>(key) * 0.1f;
            track.position.push_back({t, {0, 0.1f * static_cast<float>(key % 2), 0}});
            track.rotation.push_back({t, engine::EulerToQuat({30.0f * static_cast<float>(key % 3), 0, 0})});
            track.scale.push_back({t, engine::Vec3(1.0f + 0.05f * static_cast<float>(key % 2))});
        }
        clip->tracks.push_back(std::move(track));
    }
    clip->events.push_back({0.4f, "Footstep"});
    // Comes after all tracks and events have been added.
    clip->Prepare("run clip");
    return clip;
}

// Both states get a run clip of their own with the same three tracks, so a character in Idle has
// as many tracks to animate as one in Run.
std::shared_ptr<engine::AnimatorController> Controller() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters.push_back({"Move", engine::AnimatorParameterType::Bool});
    engine::AnimatorState idle{"Idle", RunClip(), 0.5f, {}};
    engine::AnimatorTransition toRun;
    toRun.to = "Run";
    toRun.conditions.push_back({"Move", engine::AnimatorConditionMode::If});
    toRun.duration = 0.3f;
    // The transition has to be in place before idle is moved into the controller on the next line.
    idle.transitions.push_back(toRun);
    controller->states.push_back(std::move(idle));
    controller->states.push_back({"Run", RunClip(), 1.0f, {}});
    controller->Prepare("crowd controller");
    return controller;
}

void BM_AnimatorStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine({.fixedStep = 1.0 / 60});
    auto* system = engine.Module<engine::AnimationSystem>();
    auto controller = Controller();
    for (int i = 0; i < count; ++i) {
        // The object names and nesting mirror the track paths: "Body/ArmL" is the ArmL below Body
        // below the model.
        engine::Object& model = engine::Object::Create("Model");
        engine::Object& body = engine::Object::Create("Body", model);
        engine::Object::Create("ArmL", body);
        engine::Object::Create("ArmR", body);
        model.AddComponent<StepReceiver>();
        auto& animator = model.AddComponent<engine::Animator>();
        animator.SetController(controller);
        // Even-numbered characters get Move and can leave Idle, 500 of 1,000; the others stay
        // there.
        if (i % 2 == 0) animator.SetBool("Move", true);
    }
    // Steps the animation system directly instead of running whole frames, so other per-frame work
    // stays out of the timing.
    for (auto _ : state)
        system->StepAnimation(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
