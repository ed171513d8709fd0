// AppCore::IAudioGroupManager: owns every group; the lookups ask all groups in creation
// order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appcore/audio/i_audio_group.h"

namespace AppCore {

class IAudioGroupManager {
public:
    virtual ~IAudioGroupManager() = default;

    virtual IAudioGroup* DefaultGroup() const = 0;
    virtual IAudioGroup* MusicGroup() const = 0;
    // The group of that name, made on first request; null for an empty name.
    virtual IAudioGroup* GetGroup(const std::string& id) = 0;
    // The first answer of the groups in creation order; null for an empty argument.
    virtual IAudioStream* GetStream(const std::string& id) = 0;
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) = 0;
    virtual IAudioStream* GetStreamByClip(const std::string& clipName) = 0;
    // The answers of all groups in creation order; empty for an empty argument.
    virtual std::vector<IAudioStream*> GetStreams(const std::string& id) = 0;
    virtual std::vector<IAudioStream*> GetStreamsByClip(const std::shared_ptr<engine::AudioClip>& clip) = 0;
    virtual std::vector<IAudioStream*> GetStreamsByClip(const std::string& clipName) = 0;
};

}  // namespace AppCore
