// AppCore::AudioContainerExtensions: change any layer through its owner (the settings
// manager, a group or a stream). Each operation takes the container by pointer, may be
// given none (it then logs "Container not found." and does nothing else), and returns the
// container so that calls chain:
//   AudioContainerExtensions::SetMute(AudioSettingsManager::Instance(), true);
#pragma once

#include <functional>
#include <type_traits>

#include "appcore/audio/audio_settings_layer.h"
#include "appcore/audio/i_audio_settings_container.h"
#include "engine/tween/tween.h"

namespace AppCore {

class AudioContainerExtensions {
public:
    template <class T>
    static T* SetVolume(T* settingsContainer, float volume) {
        if (AudioSettingsLayer* layer = LayerOf(settingsContainer)) layer->SetVolume(volume);
        return settingsContainer;
    }
    template <class T>
    static T* SetMute(T* settingsContainer, bool mute) {
        if (AudioSettingsLayer* layer = LayerOf(settingsContainer)) layer->SetMute(mute);
        return settingsContainer;
    }
    template <class T>
    static T* SetPause(T* settingsContainer, bool pause) {
        if (AudioSettingsLayer* layer = LayerOf(settingsContainer)) layer->SetPause(pause);
        return settingsContainer;
    }
    // `tweenerAction`, when given, receives the new tween once, to add easing, a delay or
    // callbacks.
    template <class T>
    static T* TweenVolume(T* settingsContainer, float volume, float duration,
                          const std::function<void(engine::Tween&)>& tweenerAction = {}) {
        if (AudioSettingsLayer* layer = LayerOf(settingsContainer)) {
            engine::Tween tween = layer->TweenVolume(volume, duration);
            if (tweenerAction) tweenerAction(tween);
        }
        return settingsContainer;
    }
    template <class T>
    static T* StopTween(T* settingsContainer) {
        if (AudioSettingsLayer* layer = LayerOf(settingsContainer)) layer->StopTween();
        return settingsContainer;
    }

private:
    // The container's layer, or null after logging "Container not found.".
    static AudioSettingsLayer* Layer(IAudioSettingsContainer* container);

    template <class T>
    static AudioSettingsLayer* LayerOf(T* settingsContainer) {
        static_assert(std::is_convertible_v<T*, IAudioSettingsContainer*>,
                      "the container must be an IAudioSettingsContainer");
        return Layer(settingsContainer);
    }
};

}  // namespace AppCore
