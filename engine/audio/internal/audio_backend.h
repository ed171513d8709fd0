// The sound output behind every AudioSource: a set of voices, one per source, each holding
// a clip and playing it with a gain, a pitch and a loop switch. Two back ends implement it:
// a real output device (OpenAL Soft) and a virtual one that only keeps time.
#pragma once

#include <memory>

#include "engine/core/math.h"

namespace engine {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

// How a voice is placed: spatialBlend 0 is heard the same wherever it is (interface and
// effect sounds), 1 is fully positional with distance attenuation between the two distances
// (in world units).
struct VoicePlacement {
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Vec3 position{0.0f};
};

class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    // Changing the clip stops the voice and rewinds it.
    virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
    // Linear gain, 0 for silence (a muted source plays at gain 0 and keeps its time).
    virtual void SetGain(float gain) = 0;
    // Playback rate factor; 2 plays twice as fast and an octave higher. Never negative.
    virtual void SetPitch(float pitch) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetPlacement(const VoicePlacement& placement) = 0;
    // From the start of the clip; without a clip the voice stays stopped.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Pause holds the position; Resume continues from it and does nothing unless paused.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual VoiceState State() = 0;
    // Seconds into the clip at pitch 1.
    virtual double Position() = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "device" or "virtual", for logs and tests.
    virtual const char* Name() const = 0;
    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    // Where the ears are, for positional voices.
    virtual void SetListener(const Vec3& position, const Quat& rotation) = 0;
    // Once per frame, after the frame: `realSeconds` of real time have passed.
    virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine
