// engine::ui::Toggle: an on/off switch. A click flips `isOn`; every change raises
// OnValueChanged with the new state and calls the scene-wired list with it. The optional
// graphic is shown while the toggle is on.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/event_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Toggle final : public Selectable, public PointerClickHandler {
    VELKAR_REFLECTED(Toggle);
    VELKAR_REFLECTED_BASE(Selectable);

public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Changes the state without telling anyone (restoring a stored setting).
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& data) override;
    void OnCreate() override;

private:
    void ShowState();
    bool isOn_ = true;
    Ref<Graphic> graphic_;
    EventList onValueChanged_;
};

}  // namespace engine::ui
