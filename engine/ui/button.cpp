/*
 * Turns a pointer click into a press, which raises the code event before the scene-wired list.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Raise();
    Invoke(onClick_);
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::Button) {
    type.Field<&Button::onClick_>();
}
