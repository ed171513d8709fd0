// AppCore::IAudioStream: one playing sound as other code sees it, read-only. Change it
// through AudioStreamExtensions and AudioContainerExtensions.
#pragma once

#include <memory>
#include <string>

#include "appcore/audio/i_audio_settings_container.h"
#include "appcore/audio/override_audio_settings_flag.h"

namespace engine {
class AudioClip;
}

namespace AppCore {

class IAudioGroup;

class IAudioStream : public IAudioSettingsContainer {
public:
    virtual const std::string& ID() const = 0;
    virtual bool Loop() const = 0;
    virtual const std::shared_ptr<engine::AudioClip>& Clip() const = 0;
    // None when the stream is in no group.
    virtual IAudioGroup* Group() const = 0;
    virtual OverrideAudioSettingsFlag OverrideGroupFlags() const = 0;
};

}  // namespace AppCore
