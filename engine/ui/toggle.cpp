/*
 * Keeps a toggle's state, graphic and listeners in step; a click goes through SetIsOn, which
 * notifies only on a real change.
 */
#include "engine/ui/toggle.h"

#include "engine/core/object.h"

namespace engine::ui {

void Toggle::OnCreate() {
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    // The graphic is updated before the listeners run, so they find it matching the new state.
    ShowState();
    OnValueChanged.Raise(on);
    Invoke(onValueChanged_, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowState() {
    if (Graphic* graphic = graphic_.Get()) graphic->SetEnabled(isOn_);
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::Toggle) {
    type.Field<&Toggle::isOn_>().Field<&Toggle::graphic_>().Field<&Toggle::onValueChanged_>();
}
