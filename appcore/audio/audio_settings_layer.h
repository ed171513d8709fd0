// AppCore::AudioSettingsLayer: volume, pitch, mute and pause of one layer, with the events
// that tell the streams below it to recompute. A plain value (it can be stored on a
// component); it is Lifetimed so references to it and tweens on it read as gone with it.
#pragma once

#include "appcore/audio/i_audio_settings_layer.h"
#include "engine/core/lifetime.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"

namespace AppCore {

class AudioSettingsLayer final : public IAudioSettingsLayer, public engine::Lifetimed {
    VELKAR_REFLECTED(AudioSettingsLayer);

public:
    AudioSettingsLayer() = default;
    ~AudioSettingsLayer() override;

    float Volume() const override { return _volume; }
    float Pitch() const override { return _pitch; }
    bool Mute() const override { return _mute; }
    bool Pause() const override { return _pause; }

    // Stops a running volume tween (without completing it), stores and fires, also when the
    // value is unchanged.
    void SetVolume(float value);
    // Stores and fires on every call; a volume tween goes on.
    void SetPitch(float value);
    // Store and fire only when the value changes.
    void SetMute(bool value);
    void SetPause(bool value);

    // Back to volume 1, pitch 1, unmuted, unpaused through the setters, in that order.
    void Reset();
    // From the current volume to `endValue` over `duration` seconds with the tween facility's
    // default easing; every step stores the volume and fires OnVolumeChanged. Replaces any
    // running volume tween.
    engine::Tween TweenVolume(float endValue, float duration);
    // Stops the volume tween where it stands; nothing if there is none.
    void StopTween();

private:
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _mute = false;
    bool _pause = false;
    engine::Tween _volumeTweener;
};

}  // namespace AppCore
