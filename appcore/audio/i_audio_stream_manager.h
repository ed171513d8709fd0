// AppCore::IAudioStreamManager: hands out builders over pooled streams.
#pragma once

#include "appcore/audio/audio_stream.h"

namespace AppCore {

class IAudioStreamManager {
public:
    virtual ~IAudioStreamManager() = default;
    virtual AudioStream::Builder GetStreamBuilder() = 0;
};

}  // namespace AppCore
