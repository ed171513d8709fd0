/*
 * At scene start the stored mute is copied to the toggle and its inverse to the sprite. After that
 * each value change of the toggle runs OnClick, which flips the mute in the audio settings,
 * redraws the sprite from the stored result and plays the button sound if there is an SFX manager.
 * The component keeps no mute state of its own.
 */
#include "ui/buttons/sound_toggle_button.h"

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/audio/audio_container_extensions.h"
#include "appcore/audio/audio_settings_manager.h"
#include "engine/core/object.h"
#include "gameplay/sfx/sfx_manager.h"
#include "ui/buttons/image_sprite_toggle.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::SoundToggleButton) {}

namespace DaradEzivoduvora::UI {

namespace {
AppCore::IAudioSettingsManager* Settings(const engine::Component& owner) {
    AppCore::IAudioSettingsManager* settings = AppCore::AudioSettingsManager::Instance();
    // The result is not used, since the pointer is returned either way; callers have to handle
    // null.
    HasReference(settings, owner, "AudioSettingsManager.Instance");
    return settings;
}
}  // namespace

void SoundToggleButton::OnCreate() {
    _imageSpriteToggle = engine::Ref<ImageSpriteToggle>(GetObject().GetComponent<ImageSpriteToggle>());
    _toggle = engine::Ref<engine::ui::Toggle>(GetObject().GetComponent<engine::ui::Toggle>());
}

void SoundToggleButton::OnSceneStart() {
    engine::ui::Toggle* toggle = _toggle.Get();
    if (!HasReference(toggle, *this, "_toggle")) return;
    AppCore::IAudioSettingsManager* settings = Settings(*this);
    // Without settings the switch starts as not muted.
    const bool muted = settings && settings->Settings().Mute();
    // Set before subscribing, so restoring the stored state does not count as a click.
    toggle->SetIsOn(muted);
    toggle->OnValueChanged.Subscribe(this, &SoundToggleButton::OnClick);
    // A stored mute of true gives a toggle that is on and a call of UpdateImage(false), which
    // shows the off sprite.
    UpdateImage(!toggle->IsOn());
}

void SoundToggleButton::OnClick(bool) {
    AppCore::IAudioSettingsManager* settings = Settings(*this);
    if (!settings) return;
    AppCore::AudioContainerExtensions::SetMute(settings, !settings->Settings().Mute());
    UpdateImage(!settings->Settings().Mute());
    if (Velkar::SFXManager* sfx = Velkar::SFXManager::Instance.Get())
        AudioClipExtensions::Play(sfx->ButtonClip, 1.0f, 1.0f);
}

void SoundToggleButton::UpdateImage(bool enabled) {
    if (HasReference(_imageSpriteToggle.Get(), *this, "_imageSpriteToggle"))
        _imageSpriteToggle->Toggle(enabled);
}

}  // namespace DaradEzivoduvora::UI
