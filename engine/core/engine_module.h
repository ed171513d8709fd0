// An engine facility that takes part in the frame (input, physics, tweens, animation,
// rendering, sound). The frame loop calls each phase on every module, in the order the
// modules were added.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Engine;

class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void PollInput() {}
    // After the clock has advanced: the frame's time and frame count are those of this frame
    // (the UI dispatches the pointer here).
    virtual void BeginFrame() {}
    // One fixed step of game time: step the world and dispatch contacts.
    virtual void PhysicsStep(float step) { (void)step; }
    virtual void StepTweens(float frameTime, float realFrameTime) {
        (void)frameTime;
        (void)realFrameTime;
    }
    virtual void StepAnimation(float frameTime) { (void)frameTime; }
    virtual void Render() {}
    // After the frame's destruction and any scene change.
    virtual void EndFrame() {}
};

// Every engine facility registers its module once (in its .cpp); each new Engine makes one of
// each, in ascending `order`, so tests and the game run with the same facilities.
// Orders in use: input 100, physics 200, tweens 300, animation 400, particles 450,
// audio 500, UI 600, rendering 900.
using ModuleFactory = std::function<std::unique_ptr<EngineModule>(Engine&)>;
bool RegisterModule(int order, ModuleFactory factory);

}  // namespace engine
