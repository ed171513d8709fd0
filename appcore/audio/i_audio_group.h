// AppCore::IAudioGroup: a named group of streams that share a settings layer ("Music",
// "Default", ...), with lookups of its current streams. An empty argument finds none.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appcore/audio/i_audio_settings_container.h"

namespace engine {
class AudioClip;
}

namespace AppCore {

class IAudioStream;

class IAudioGroup : public IAudioSettingsContainer {
public:
    virtual const std::string& ID() const = 0;
    // The first stream (in joining order) with this id, clip or clip name; null for none.
    virtual IAudioStream* GetStream(const std::string& id) = 0;
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) = 0;
    virtual IAudioStream* GetStreamByClip(const std::string& clipName) = 0;
    // Every such stream in joining order; nullopt (not an empty list) for an empty argument.
    virtual std::optional<std::vector<IAudioStream*>> GetStreams(const std::string& id) = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>& clip) = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreamsByClip(const std::string& clipName) = 0;
};

}  // namespace AppCore
