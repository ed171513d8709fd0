/*
 * Keeps time for voices that make no sound. Each voice enters itself in the shared registry when
 * made and leaves it when destroyed, and the back end's Advance passes the frame's real time to
 * the registered voices, which move their positions and stop or wrap at the clip's end. Gain,
 * placement and listener are ignored, as they do not affect timing.
 */
#include "engine/audio/internal/virtual_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

class VirtualAudioBackend::Voice final : public AudioVoice {
public:
    explicit Voice(std::shared_ptr<Registry> registry) : registry_(std::move(registry)) {
        // The registry holds plain pointers, so the destructor must take this one out again or
        // Advance would call a dead voice.
        registry_->voices.push_back(this);
    }
    ~Voice() override {
        auto& voices = registry_->voices;
        voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
    }

    void SetClip(std::shared_ptr<const AudioClip> clip) override {
        clip_ = std::move(clip);
        Stop();
    }
    void SetGain(float) override {}
    void SetPitch(float pitch) override { pitch_ = std::max(0.0f, pitch); }
    void SetLoop(bool loop) override { loop_ = loop; }
    void SetPlacement(const VoicePlacement&) override {}
    void Play() override {
        position_ = 0.0;
        // Playing is entered only with a clip that has frames, and SetClip stops the voice, so
        // Advance can use clip_ unchecked and never wraps by a length of 0.
        state_ = clip_ && clip_->FrameCount() > 0 ? VoiceState::Playing : VoiceState::Stopped;
    }
    void Stop() override {
        state_ = VoiceState::Stopped;
        position_ = 0.0;
    }
    void Pause() override {
        if (state_ == VoiceState::Playing) state_ = VoiceState::Paused;
    }
    void Resume() override {
        if (state_ == VoiceState::Paused) state_ = VoiceState::Playing;
    }
    VoiceState State() override { return state_; }
    double Position() override { return position_; }

    void Advance(double seconds) {
        if (state_ != VoiceState::Playing) return;
        position_ += seconds * static_cast<double>(pitch_);
        const double length = static_cast<double>(clip_->FrameCount()) / clip_->SampleRate();
        // Positions are rounded to the nearest sample, so that frame times that add up to
        // the clip's length end it in that frame despite rounding.
        const double halfSample = 0.5 / clip_->SampleRate();
        if (position_ < length - halfSample) return;
        if (loop_) {
            // fmod handles a step longer than the clip: at length 2.0, position 5.3 wraps to 1.3.
            // A position just short of the end, within half a sample, comes back unchanged, so the
            // next line moves it to 0.
            position_ = std::fmod(position_, length);
            if (position_ > length - halfSample) position_ = 0.0;
        } else {
            Stop();
        }
    }

private:
    std::shared_ptr<Registry> registry_;
    std::shared_ptr<const AudioClip> clip_;
    VoiceState state_ = VoiceState::Stopped;
    double position_ = 0.0;
    float pitch_ = 1.0f;
    bool loop_ = false;
};

VirtualAudioBackend::VirtualAudioBackend() : registry_(std::make_shared<Registry>()) {}
VirtualAudioBackend::~VirtualAudioBackend() = default;

std::unique_ptr<AudioVoice> VirtualAudioBackend::CreateVoice() {
    return std::make_unique<Voice>(registry_);
}

void VirtualAudioBackend::SetListener(const Vec3&, const Quat&) {}

void VirtualAudioBackend::Advance(double realSeconds) {
    // Zero or negative time is ignored, so a position never runs backwards.
    if (realSeconds <= 0.0) return;
    // Advancing never creates or destroys voices, so the list is stable here.
    for (Voice* voice : registry_->voices)
        voice->Advance(realSeconds);
}

int VirtualAudioBackend::VoiceCount() const {
    return static_cast<int>(registry_->voices.size());
}

}  // namespace engine
