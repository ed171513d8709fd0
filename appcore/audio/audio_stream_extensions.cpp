/*
 * Lets code that holds the read-only stream interface change the stream behind it. Each call
 * passes its pointer through one cast helper and forwards to the concrete stream when the cast
 * succeeds. The setters return the pointer they were given even when the cast failed, so a chain
 * begun on null logs one warning per call and ends in null.
 */
#include "appcore/audio/audio_stream_extensions.h"

#include "appcore/audio/audio_stream.h"
#include "engine/core/log.h"

namespace AppCore {

namespace {
// The stream as the class that can change it, or null after the warning.
AudioStream* Found(IAudioStream* stream) {
    // The cast gives null both for a null pointer and for an IAudioStream of another class, so
    // both cases end in the same warning.
    auto* audioStream = dynamic_cast<AudioStream*>(stream);
    if (!audioStream) engine::log::Warning("Stream not found.");
    return audioStream;
}
}  // namespace

void AudioStreamExtensions::Stop(IAudioStream* stream) {
    if (AudioStream* found = Found(stream)) found->Stop();
}

IAudioStream* AudioStreamExtensions::SetOnComplete(IAudioStream* stream, std::function<void()> onComplete) {
    if (AudioStream* found = Found(stream)) found->SetOnComplete(std::move(onComplete));
    return stream;
}

IAudioStream* AudioStreamExtensions::SetID(IAudioStream* stream, std::string id) {
    if (AudioStream* found = Found(stream)) found->SetID(std::move(id));
    return stream;
}

IAudioStream* AudioStreamExtensions::SetOverrideGroupFlags(IAudioStream* stream,
                                                           OverrideAudioSettingsFlag overrideSettingsFlag) {
    if (AudioStream* found = Found(stream)) found->SetOverrideGroupFlags(overrideSettingsFlag);
    return stream;
}

}  // namespace AppCore
