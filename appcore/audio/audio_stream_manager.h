// AppCore::AudioStreamManager: the pool of reusable stream objects ("Pool_AudioStreams",
// ten copies of the never-played prototype "AudioStream_Prefab", more when all are busy).
// A stream taken for a sound goes back to the pool when the sound ends.
#pragma once

#include "appcore/audio/i_audio_stream_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class Pool;

class AudioStreamManager final : public engine::Component, public IAudioStreamManager {
    VELKAR_REFLECTED(AudioStreamManager);

public:
    static constexpr int kInitialStreams = 10;

    // The live stream manager, or null.
    static IAudioStreamManager* Instance() { return _instance.Get(); }

    // A builder over an idle pooled stream (reset), whose first completion callback gives it
    // back to the pool.
    AudioStream::Builder GetStreamBuilder() override;

    // The pool of streams, or null before start-up made it.
    Pool* StreamPool() const { return _audioStreamPool.Get(); }

    // A second manager removes its own object; the first becomes the instance, survives scene
    // changes and makes the prototype and the pool.
    void OnCreate() override;

private:
    static engine::Ref<AudioStreamManager> _instance;
    engine::Ref<Pool> _audioStreamPool;
};

}  // namespace AppCore
