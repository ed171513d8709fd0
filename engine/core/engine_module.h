// An engine facility that takes part in the frame (input, physics, tweens, animation,
// rendering, sound). The frame loop calls each phase on every module, in the order the
// modules were added.
#pragma once

namespace engine {

class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void PollInput() {}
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

}  // namespace engine
