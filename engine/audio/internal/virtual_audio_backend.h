// A back end without an output device: each voice keeps its exact playback position from
// the real frame time (pitch scales the rate, a pause holds it, a loop wraps it), so sounds
// end, pause and loop in headless runs and tests as they would on a device.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/internal/audio_backend.h"

namespace engine {

class VirtualAudioBackend final : public AudioBackend {
public:
    VirtualAudioBackend();
    ~VirtualAudioBackend() override;

    const char* Name() const override { return "virtual"; }
    std::unique_ptr<AudioVoice> CreateVoice() override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Advance(double realSeconds) override;

    // Voices that exist now (tests).
    int VoiceCount() const;

    class Voice;
    // Shared with every voice so that a voice may outlive the back end safely.
    struct Registry {
        std::vector<Voice*> voices;
    };

private:
    std::shared_ptr<Registry> registry_;
};

}  // namespace engine
