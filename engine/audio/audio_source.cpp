/*
 * Plays a clip from a scene object through a voice that is created only when first needed. The
 * source's own fields hold the settings, so setters work before a voice exists; once there is one,
 * they also pass the change on. Play is the only call that creates the voice, while Stop, Pause
 * and Resume do nothing without it. The voice lasts until the component is destroyed, and the
 * module's list holds the source for the same span.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/internal/audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

VELKAR_REFLECT(engine::AudioSource) {
    type.Field<&AudioSource::clip_>()
        .Field<&AudioSource::volume_>()
        .Field<&AudioSource::pitch_>()
        .Field<&AudioSource::mute_>()
        .Field<&AudioSource::loop_>()
        .Field<&AudioSource::spatialBlend_>()
        .Field<&AudioSource::minDistance_>()
        .Field<&AudioSource::maxDistance_>()
        .Field<&AudioSource::playOnStart_>()
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("Resume", &AudioSource::Resume);
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    ReleaseVoice();
}

// Returns the existing voice or makes and registers one; null when the engine has no audio module,
// so callers must check.
AudioVoice* AudioSource::Voice() {
    if (voice_) return voice_.get();
    AudioModule* module = AudioModule::Current();
    if (!module) {
        log::Debug("audio: no sound facility in this engine; {} stays silent", GetObject().Path());
        return nullptr;
    }
    voice_ = module->Backend().CreateVoice();
    registration_ = module->Register(this);
    // Stored values are applied wholesale; from here on each setter applies its own.
    voice_->SetClip(clip_);
    voice_->SetPitch(pitch_);
    voice_->SetLoop(loop_);
    ApplyGain();
    ApplyPlacement();
    return voice_.get();
}

// Leaves the module's list before dropping the voice. Running it twice, from OnDestroyed and then
// the destructor, is harmless because the second reset finds empty pointers.
void AudioSource::ReleaseVoice() {
    registration_.reset();
    voice_.reset();
}

// Mute sends a gain of 0 but leaves volume_ alone, so unmuting at volume 0.4 restores 0.4.
void AudioSource::ApplyGain() {
    if (voice_) voice_->SetGain(mute_ ? 0.0f : volume_);
}

void AudioSource::ApplyPlacement() {
    if (!voice_) return;
    VoicePlacement placement;
    placement.spatialBlend = spatialBlend_;
    placement.minDistance = minDistance_;
    placement.maxDistance = maxDistance_;
    // The object's position is looked up only when the blend gives it an effect.
    if (spatialBlend_ > 0.0f) placement.position = GetObject().Position();
    voice_->SetPlacement(placement);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    if (voice_) voice_->SetClip(clip_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
    // Negative pitch becomes 0.
    pitch_ = std::max(0.0f, pitch);
    if (voice_) voice_->SetPitch(pitch_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) voice_->SetLoop(loop_);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    ApplyPlacement();
}

void AudioSource::SetMinDistance(float distance) {
    minDistance_ = distance;
    ApplyPlacement();
}

void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = distance;
    ApplyPlacement();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        log::Warning("audio: {} cannot play: its object is inactive or the source is off",
                     GetObject().Path());
        return;
    }
    if (AudioVoice* voice = Voice()) {
        // A voice kept from an earlier Play may hold an old position, since the module refreshes
        // placement only while a source is playing.
        ApplyPlacement();
        voice->Play();
    }
}

void AudioSource::Stop() {
    if (voice_) voice_->Stop();
}

void AudioSource::Pause() {
    if (voice_) voice_->Pause();
}

void AudioSource::Resume() {
    if (voice_) voice_->Resume();
}

bool AudioSource::IsPlaying() const {
    return voice_ && voice_->State() == VoiceState::Playing;
}

bool AudioSource::IsPaused() const {
    return voice_ && voice_->State() == VoiceState::Paused;
}

// Reads 0 until a first Play has made the voice.
float AudioSource::Time() const {
    return voice_ ? static_cast<float>(voice_->Position()) : 0.0f;
}

void AudioSource::OnSceneStart() {
    // Goes through Play's own check, so an inactive source logs the warning instead of starting.
    if (playOnStart_) Play();
}

void AudioSource::OnDeactivated() {
    // Sound from an object that is switched off would be heard from nowhere.
    Stop();
}

void AudioSource::OnDestroyed() {
    ReleaseVoice();
}

}  // namespace engine
