// AudioClipExtensions::Play: the one call with which gameplay and the interface play a
// sound effect: a pooled stream in the default group at this volume and pitch of its own
// layer, back in the pool when the clip ends.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

class AudioClipExtensions {
public:
    static void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume = 1.0f, float pitch = 1.0f);
};
