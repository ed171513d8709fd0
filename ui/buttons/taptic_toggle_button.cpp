/*
 * Keeps a UI toggle, its sprite and the vibration setting in step. OnCreate looks up both
 * components on its own object; OnSceneStart copies the stored setting into the toggle and the
 * sprite and subscribes OnClick. From then on a change of the toggle goes through OnClick to the
 * taptic manager and then to the sprite.
 */
#include "ui/buttons/taptic_toggle_button.h"

#include "appcore/integrations/taptic_manager.h"
#include "engine/core/object.h"
#include "ui/buttons/image_sprite_toggle.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::TapticToggleButton) {}

namespace DaradEzivoduvora::UI {

void TapticToggleButton::OnCreate() {
    _imageSpriteToggle = engine::Ref<ImageSpriteToggle>(GetObject().GetComponent<ImageSpriteToggle>());
    _toggle = engine::Ref<engine::ui::Toggle>(GetObject().GetComponent<engine::ui::Toggle>());
}

void TapticToggleButton::OnSceneStart() {
    engine::ui::Toggle* toggle = _toggle.Get();
    if (!HasReference(toggle, *this, "_toggle")) return;
    AppCore::TapticManager* taptic = AppCore::TapticManager::Instance();
    if (!HasReference(taptic, *this, "TapticManager.Instance")) return;
    const bool enabled = taptic->Enabled();
    toggle->SetIsOn(enabled);
    // Subscribing after SetIsOn keeps this first sync out of OnClick, which would store the
    // setting again and request a pulse.
    toggle->OnValueChanged.Subscribe(this, &TapticToggleButton::OnClick);
    UpdateImage(enabled);
}

void TapticToggleButton::OnClick(bool enabled) {
    AppCore::TapticManager* taptic = AppCore::TapticManager::Instance();
    if (!HasReference(taptic, *this, "TapticManager.Instance")) return;
    taptic->SetEnabled(enabled);
    UpdateImage(enabled);
    // Felt only when vibration has just been switched on.
    taptic->Call(AppCore::TapticType::ImpactMedium);
}

void TapticToggleButton::UpdateImage(bool enabled) {
    if (HasReference(_imageSpriteToggle.Get(), *this, "_imageSpriteToggle"))
        _imageSpriteToggle->Toggle(enabled);
}

}  // namespace DaradEzivoduvora::UI
