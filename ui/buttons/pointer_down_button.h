// DaradEzivoduvora::UI::PointerDownButton: raises its scene-wired list the moment a pointer
// goes down on the control (not on release, as a click would).
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_handlers.h"

namespace DaradEzivoduvora::UI {

class PointerDownButton : public engine::Component, public engine::ui::PointerDownHandler {
    VELKAR_REFLECTED(PointerDownButton);

public:
    engine::ui::EventList PointerDown;

    void OnPointerDown(const engine::ui::PointerEventData& data) override;
};

}  // namespace DaradEzivoduvora::UI
