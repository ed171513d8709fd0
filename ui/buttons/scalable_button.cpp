/*
 * A click runs Scale, which chains two tweens through _scaleTween: the shrink, whose completion
 * raises the down events and starts the grow-back, whose completion raises the up events. That one
 * handle also tells whether a pulse is running. _interactable blocks new pulses and is mirrored to
 * a Button on the same object.
 */
#include "ui/buttons/scalable_button.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::ScalableButton) {
    type.Field<&ScalableButton::_scaleDownPercent>()
        .Field<&ScalableButton::_scaleDuration>()
        .Field<&ScalableButton::_autoDisable>()
        .Field<&ScalableButton::_interactable>()
        .Field<&ScalableButton::_ignoreTimeScale>()
        .Field<&ScalableButton::OnDown>()
        .Field<&ScalableButton::OnUp>()
        .Operation("SetInteractable", &ScalableButton::SetInteractable);
}

namespace DaradEzivoduvora::UI {

void ScalableButton::OnCreate() {
    // A value above 1 would give a negative scale, and one below 0 would make the press grow the
    // object.
    _scaleDownPercent = std::clamp(_scaleDownPercent, 0.0f, 1.0f);
    // What the scene set for the button is what its control shows.
    CopyInteractableToButton();
}

void ScalableButton::CopyInteractableToButton() {
    if (auto* button = GetObject().GetComponent<engine::ui::Button>()) button->SetInteractable(_interactable);
}

void ScalableButton::SetInteractable(bool interactable) {
    _interactable = interactable;
    CopyInteractableToButton();
}

void ScalableButton::OnPointerClick(const engine::ui::PointerEventData&) {
    if (_interactable) Scale(_autoDisable);
}

void ScalableButton::Scale(bool autoDisable, std::function<void()> onDown, std::function<void()> onUp) {
    // A second pulse started now would take the half-shrunk size as its rest scale and return to
    // that.
    if ((_scaleTween.IsSet() && _scaleTween.IsPlaying()) || !_interactable) return;
    if (_scaleTween.IsSet()) _scaleTween.Kill(false);
    engine::Object& object = GetObject();
    const engine::Vec3 restScale = object.LocalScale();
    engine::Ref<ScalableButton> self(this);
    // With _scaleDownPercent 0.1 and a rest scale of 2, the shrink ends at 1.8 and the grow-back
    // returns to 2.
    _scaleTween =
        engine::tween::LocalScale(object, restScale * (1.0f - _scaleDownPercent), _scaleDuration)
            .SetIgnoreTimeScale(_ignoreTimeScale)
            .OnComplete([self, restScale, autoDisable, onDown = std::move(onDown), onUp = std::move(onUp)] {
                if (!self) return;
                if (onDown) onDown();
                engine::ui::Invoke(self->OnDown);
                // An OnDown handler may have destroyed the button, so self is checked again before
                // its members are used.
                if (!self) return;
                self->_scaleTween =
                    engine::tween::LocalScale(self->GetObject(), restScale, self->_scaleDuration)
                        .SetIgnoreTimeScale(self->_ignoreTimeScale)
                        .OnComplete([self, autoDisable, onUp] {
                            if (!self) return;
                            engine::ui::Invoke(self->OnUp);
                            if (onUp) onUp();
                            // Switching off comes after both up notifications and is skipped if
                            // one of them destroyed the button.
                            if (self && autoDisable) self->GetObject().SetActive(false);
                        });
            });
}

}  // namespace DaradEzivoduvora::UI
