// AppCore::AudioSettingsManager: owns the master layer that every sound follows, and keeps
// the master, music and default-group volume and mute in the data container: restored at
// start-up, and every later change written through at once (a volume tween on every step).
// Pitch and pause are never stored.
#pragma once

#include "appcore/audio/audio_settings_layer.h"
#include "appcore/audio/i_audio_settings_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class AudioSettingsManager final : public engine::Component, public IAudioSettingsManager {
    VELKAR_REFLECTED(AudioSettingsManager);

public:
    // The live settings manager, or null.
    static IAudioSettingsManager* Instance() { return _instance.Get(); }

    // The master layer.
    IAudioSettingsLayer& Settings() override { return _settings; }

    // A second manager removes its own object; the first becomes the instance, survives
    // scene changes and applies the stored settings.
    void OnCreate() override;

private:
    void ApplySettings();
    void OnMasterMuteChanged(bool mute);
    void OnMasterVolumeChanged(float volume);
    void OnMusicMuteChanged(bool mute);
    void OnMusicVolumeChanged(float volume);
    void OnDefaultMuteChanged(bool muted);
    void OnDefaultVolumeChanged(float volume);

    static engine::Ref<AudioSettingsManager> _instance;
    AudioSettingsLayer _settings;
};

}  // namespace AppCore
