// AppCore::AudioStreamExtensions: stream operations for code that holds only an
// IAudioStream. Given none, each logs "Stream not found." and does nothing else; the setters
// return the stream so that calls chain.
#pragma once

#include <functional>
#include <string>

#include "appcore/audio/i_audio_stream.h"

namespace AppCore {

class AudioStreamExtensions {
public:
    static void Stop(IAudioStream* stream);
    static IAudioStream* SetOnComplete(IAudioStream* stream, std::function<void()> onComplete);
    static IAudioStream* SetID(IAudioStream* stream, std::string id);
    static IAudioStream* SetOverrideGroupFlags(IAudioStream* stream,
                                               OverrideAudioSettingsFlag overrideSettingsFlag);
};

}  // namespace AppCore
