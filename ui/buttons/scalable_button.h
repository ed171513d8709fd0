// DaradEzivoduvora::UI::ScalableButton: answers a click with a shrink-and-grow pulse and
// raises OnDown when fully shrunk and OnUp when back at its size. Clicks during a pulse are
// dropped.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_handlers.h"

namespace DaradEzivoduvora::UI {

class ScalableButton : public engine::Component, public engine::ui::PointerClickHandler {
    VELKAR_REFLECTED(ScalableButton);

public:
    engine::ui::EventList OnDown;
    engine::ui::EventList OnUp;

    bool Interactable() const { return _interactable; }
    // Also switches the flag of a button control on the same object.
    void SetInteractable(bool interactable);

    // One pulse; either callback may be empty. With autoDisable the object is switched off
    // once the pulse has ended and OnUp has been raised.
    void Scale(bool autoDisable, std::function<void()> onDown = {}, std::function<void()> onUp = {});

    void OnCreate() override;
    void OnPointerClick(const engine::ui::PointerEventData& data) override;

    const engine::Tween& ScaleTween() const { return _scaleTween; }

private:
    void CopyInteractableToButton();

    float _scaleDownPercent = 0.1f;  // 0..1 of the size
    float _scaleDuration = 0.15f;    // seconds, the shrink and again the grow-back
    bool _autoDisable = false;
    bool _interactable = true;
    bool _ignoreTimeScale = false;
    engine::Tween _scaleTween;
};

}  // namespace DaradEzivoduvora::UI
