// The pointer input service: touched, hold and released events with the pointer record.
#pragma once

#include "appcore/foundation/mouse_data.h"
#include "engine/core/event.h"

namespace AppCore {

class IInputController {
public:
    virtual ~IInputController() = default;

    // A copy of the current pointer record.
    virtual AppCore::MouseData MouseData() const = 0;

    // Each receives a snapshot that lives for the call; keep a copy (AppCore::MouseData(data))
    // to hold on to it.
    engine::Event<const IMouseData&> OnMouseTouchedEvent;   // pressed this frame
    engine::Event<const IMouseData&> OnMouseHoldEvent;      // held this frame
    engine::Event<const IMouseData&> OnMouseReleasedEvent;  // released this frame
};

}  // namespace AppCore
