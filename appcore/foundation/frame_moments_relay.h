// Receives the engine's per-frame moments under other names, so that a derived class may give
// its own events the moments' names (the update hub's OnFrame, OnAfterFrame, OnPhysicsStep).
#pragma once

#include "engine/core/component.h"

namespace AppCore {

class FrameMomentsRelay : public engine::Component {
protected:
    virtual void RelayFrame() = 0;
    virtual void RelayAfterFrame() = 0;
    virtual void RelayPhysicsStep() = 0;

private:
    void OnFrame() final { RelayFrame(); }
    void OnAfterFrame() final { RelayAfterFrame(); }
    void OnPhysicsStep() final { RelayPhysicsStep(); }
};

}  // namespace AppCore
