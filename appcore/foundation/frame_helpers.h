// The update hub: events at the engine's fixed moments of each frame, for code that is not a
// component, and a home for routines that must outlive every scene.
#pragma once

#include "appcore/foundation/frame_moments_relay.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace AppCore {

class FrameHelpers final : public FrameMomentsRelay {
    VELKAR_REFLECTED(FrameHelpers);

public:
    // The live hub, or null.
    static FrameHelpers* Instance();

    // Each is raised at its moment of every frame (OnPhysicsStep: every physics step).
    engine::Event<> OnFrame;
    engine::Event<> OnAfterFrame;
    engine::Event<> OnPhysicsStep;
    // Raised only where an editor draws debug overlays; the running game has none.
    engine::Event<> OnDebugDraw;

    // Runs a routine on the hub: it lives as long as the hub, across scene changes.
    engine::RoutineHandle StartRoutine(engine::Routine routine);
    void StopRoutine(const engine::RoutineHandle& handle);

    void OnCreate() override;

private:
    void RelayFrame() override { OnFrame.Raise(); }
    void RelayAfterFrame() override { OnAfterFrame.Raise(); }
    void RelayPhysicsStep() override { OnPhysicsStep.Raise(); }
};

}  // namespace AppCore
