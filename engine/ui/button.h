// engine::ui::Button: raises OnClick and calls its scene-wired list when clicked while
// interactable.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button final : public Selectable, public PointerClickHandler {
    VELKAR_REFLECTED(Button);
    VELKAR_REFLECTED_BASE(Selectable);

public:
    Event<> OnClick;

    void OnPointerClick(const PointerEventData& data) override;
    // What a click does, for code that presses the button itself.
    void Press();
    const EventList& ClickList() const { return onClick_; }

private:
    EventList onClick_;
};

}  // namespace engine::ui
