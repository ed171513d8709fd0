// engine::AudioSource: a sound emitter on an object. It holds a clip and plays it with a
// volume, a pitch, a mute and a loop switch, and can be paused and resumed. A source with a
// spatial blend above 0 is heard from its object's position relative to the AudioListener.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class AudioClip;
class AudioVoice;
class AudioModule;

class AudioSource final : public Component {
    VELKAR_REFLECTED(AudioSource);

public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A new clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Linear, kept in [0, 1].
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback rate factor, never below 0.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Silences the source while it keeps playing (and keeps its time).
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0 = heard the same wherever it is, 1 = fully positional; kept in [0, 1].
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // World units: full volume within the minimum distance, no further fading beyond the maximum.
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    bool PlayOnStart() const { return playOnStart_; }
    void SetPlayOnStart(bool play) { playOnStart_ = play; }

    // From the start of the clip (restarts a playing one).
    void Play();
    void Stop();
    // Holds the position; Resume goes on from it and does nothing unless paused.
    void Pause();
    void Resume();
    // Playing and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip.
    float Time() const;

    void OnSceneStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class AudioModule;
    AudioVoice* Voice();
    void ApplyGain();
    void ApplyPlacement();
    void ReleaseVoice();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool playOnStart_ = false;

    // Made when the source first needs to sound; owned here, registered with the module.
    std::unique_ptr<AudioVoice> voice_;
    std::shared_ptr<void> registration_;
};

}  // namespace engine
