/*
 * Darkens and shrinks an object on pointer down, and puts the saved colours and scale back on
 * pointer up or deactivation. The saved values belong to the current press only, which pressed_
 * marks.
 */
#include "engine/ui/press_tint.h"

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

VELKAR_REFLECT(engine::ui::PressTint) {
    type.Field<&PressTint::pressedColor>().Field<&PressTint::pressedScale>();
}

void PressTint::OnPointerDown(const PointerEventData&) {
    // A repeated press would otherwise save the already tinted colours and scale as the rest
    // state.
    if (pressed_) return;
    // A control that would ignore the press does not look pressed either.
    if (const auto* control = GetObject().GetComponent<Selectable>(); control && !control->IsInteractable())
        return;
    pressed_ = true;
    restColors_.clear();
    for (Graphic* graphic : GetObject().GetComponents<Graphic>()) {
        restColors_.push_back(graphic->GetColor());
        graphic->SetColor(graphic->GetColor() * pressedColor);
    }
    restScale_ = GetObject().LocalScale();
    GetObject().SetLocalScale(restScale_ * pressedScale);
}

void PressTint::OnPointerUp(const PointerEventData&) {
    Release();
}

void PressTint::OnDeactivated() {
    Release();
}

// Does nothing unless pressed, so a pointer up followed by a deactivation restores only once.
void PressTint::Release() {
    if (!pressed_) return;
    pressed_ = false;
    const std::vector<Graphic*> graphics = GetObject().GetComponents<Graphic>();
    // Colours are matched by position; both bounds are checked because the number of graphics can
    // differ from that at the press.
    for (std::size_t i = 0; i < graphics.size() && i < restColors_.size(); ++i)
        graphics[i]->SetColor(restColors_[i]);
    GetObject().SetLocalScale(restScale_);
}

}  // namespace engine::ui
