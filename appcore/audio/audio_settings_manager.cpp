/*
 * Copies the stored volume and mute into the master layer, then into the music and default groups,
 * and subscribes a handler to each that writes later changes back. This happens once, from
 * OnCreate, and nothing here tries again later, so the data manager and the group manager with its
 * two groups must exist by then. The handlers look the container up on every event, so a change
 * made while there is none is dropped.
 */
#include "appcore/audio/audio_settings_manager.h"

#include "appcore/audio/audio_container_extensions.h"
#include "appcore/audio/audio_group_manager.h"
#include "appcore/foundation/service_instance.h"
#include "appcore/persistence/data_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::AudioSettingsManager) {}

namespace AppCore {

engine::Ref<AudioSettingsManager> AudioSettingsManager::_instance;

void AudioSettingsManager::OnCreate() {
    // A manager that loses the claim leaves before subscribing, so a single set of handlers writes
    // to the container.
    if (!ClaimServiceInstance(_instance, this, *this, Newcomer::DestroyAtOnce)) return;
    ApplySettings();
}

void AudioSettingsManager::ApplySettings() {
    DataContainer* data = DataManager::LiveDataContainer();
    if (!data) {
        engine::log::Error("AudioSettingsManager: there is no DataManager, so sound settings are not kept");
        return;
    }
    // Each value is applied before its write-back handler listens, so restoring writes
    // nothing back.
    _settings.SetMute(data->AudioMasterMuted());
    _settings.OnMute.Subscribe(this, &AudioSettingsManager::OnMasterMuteChanged);
    _settings.SetVolume(data->AudioMasterVolume());
    _settings.OnVolumeChanged.Subscribe(this, &AudioSettingsManager::OnMasterVolumeChanged);

    IAudioGroupManager* groups = AudioGroupManager::Instance();
    // The master layer is already restored and subscribed at this point, so without a group
    // manager its volume and mute are still kept.
    if (!groups) {
        engine::log::Error(
            "AudioSettingsManager: there is no AudioGroupManager, so group settings are not kept");
        return;
    }
    IAudioGroup* music = groups->MusicGroup();
    AudioContainerExtensions::SetMute(music, data->AudioMusicMuted());
    music->Settings().OnMute.Subscribe(this, &AudioSettingsManager::OnMusicMuteChanged);
    AudioContainerExtensions::SetVolume(music, data->AudioMusicVolume());
    music->Settings().OnVolumeChanged.Subscribe(this, &AudioSettingsManager::OnMusicVolumeChanged);

    IAudioGroup* effects = groups->DefaultGroup();
    AudioContainerExtensions::SetMute(effects, data->AudioDefaultMuted());
    effects->Settings().OnMute.Subscribe(this, &AudioSettingsManager::OnDefaultMuteChanged);
    AudioContainerExtensions::SetVolume(effects, data->AudioDefaultVolume());
    effects->Settings().OnVolumeChanged.Subscribe(this, &AudioSettingsManager::OnDefaultVolumeChanged);
}

// SetMute raises its event only on a real change, so muting twice writes once; the volume handlers
// run on every SetVolume call, even with an equal value.
void AudioSettingsManager::OnMasterMuteChanged(bool mute) {
    if (DataContainer* data = DataManager::LiveDataContainer()) data->SetAudioMasterMuted(mute);
}

void AudioSettingsManager::OnMasterVolumeChanged(float volume) {
    if (DataContainer* data = DataManager::LiveDataContainer()) data->SetAudioMasterVolume(volume);
}

void AudioSettingsManager::OnMusicMuteChanged(bool mute) {
    if (DataContainer* data = DataManager::LiveDataContainer()) data->SetAudioMusicMuted(mute);
}

void AudioSettingsManager::OnMusicVolumeChanged(float volume) {
    if (DataContainer* data = DataManager::LiveDataContainer()) data->SetAudioMusicVolume(volume);
}

void AudioSettingsManager::OnDefaultMuteChanged(bool muted) {
    if (DataContainer* data = DataManager::LiveDataContainer()) data->SetAudioDefaultMuted(muted);
}

void AudioSettingsManager::OnDefaultVolumeChanged(float volume) {
    if (DataContainer* data = DataManager::LiveDataContainer()) data->SetAudioDefaultVolume(volume);
}

}  // namespace AppCore
