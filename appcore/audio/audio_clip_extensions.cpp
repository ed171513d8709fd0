/*
 * Forwards to AudioStream::Play and drops the stream it returns, so callers get no handle to stop
 * the sound.
 */
#include "appcore/audio/audio_clip_extensions.h"

#include "appcore/audio/audio_stream.h"

void AudioClipExtensions::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
    AppCore::AudioStream::Play(clip, {}, volume, nullptr, std::nullopt, false, false, false, pitch,
                               AppCore::OverrideAudioSettingsFlag::None);
}
