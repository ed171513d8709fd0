// AppCore::IAudioSettingsLayer: the read side of one set of sound settings (the master
// layer, a group's layer or a stream's own). Code that holds only this interface changes a
// layer through its container (AudioContainerExtensions).
#pragma once

#include "engine/core/event.h"

namespace AppCore {

class IAudioSettingsLayer {
public:
    virtual ~IAudioSettingsLayer() = default;

    // Linear volume factor, never clamped here.
    virtual float Volume() const = 0;
    // Pitch factor.
    virtual float Pitch() const = 0;
    virtual bool Mute() const = 0;
    virtual bool Pause() const = 0;

    // Raised after the value is stored: volume and pitch on every write (and on every step of
    // a volume tween), mute and pause only when the value changes.
    engine::Event<float> OnVolumeChanged;
    engine::Event<float> OnPitchChanged;
    engine::Event<bool> OnMute;
    engine::Event<bool> OnPause;
};

}  // namespace AppCore
