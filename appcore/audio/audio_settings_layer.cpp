/*
 * Stores the four values of one layer and raises an event after each store, so a handler that
 * reads the layer back sees the new value. The volume has two writers, the plain setter and the
 * tween; each stops a running tween first, so the two never write against each other.
 */
#include "appcore/audio/audio_settings_layer.h"

#include "engine/tween/tweens.h"

VELKAR_REFLECT(AppCore::AudioSettingsLayer) {
    type.Field<&AudioSettingsLayer::_volume>()
        .Field<&AudioSettingsLayer::_pitch>()
        .Field<&AudioSettingsLayer::_mute>()
        .Field<&AudioSettingsLayer::_pause>();
}

namespace AppCore {

AudioSettingsLayer::~AudioSettingsLayer() {
    StopTween();
}

void AudioSettingsLayer::SetVolume(float value) {
    StopTween();
    _volume = value;
    OnVolumeChanged.Raise(value);
}

void AudioSettingsLayer::SetPitch(float value) {
    _pitch = value;
    OnPitchChanged.Raise(value);
}

void AudioSettingsLayer::SetMute(bool value) {
    if (_mute == value) return;
    _mute = value;
    OnMute.Raise(value);
}

void AudioSettingsLayer::SetPause(bool value) {
    if (_pause == value) return;
    _pause = value;
    OnPause.Raise(value);
}

void AudioSettingsLayer::Reset() {
    StopTween();
    SetVolume(1.0f);
    SetPitch(1.0f);
    SetMute(false);
    SetPause(false);
}

engine::Tween AudioSettingsLayer::TweenVolume(float endValue, float duration) {
    StopTween();
    // The step writes the field itself, because going through SetVolume would kill the tween at
    // its first step. It captures this, which is why the destructor stops the tween.
    _volumeTweener = engine::tween::Number(_volume, endValue, duration, [this](float value) {
                         _volume = value;
                         OnVolumeChanged.Raise(value);
                     }).BindTo(*this);
    return _volumeTweener;
}

void AudioSettingsLayer::StopTween() {
    if (_volumeTweener.IsActive()) _volumeTweener.Kill(false);
    _volumeTweener.Reset();
}

}  // namespace AppCore
