// The back end on a real output device through OpenAL Soft: each voice is an OpenAL source
// and each clip one OpenAL buffer, uploaded the first time a voice plays it and shared by
// every voice after that.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/internal/audio_backend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
public:
    // The default output device, or null (with the reason in `why`) when none opens.
    static std::unique_ptr<OpenALAudioBackend> Open(std::string& why);
    ~OpenALAudioBackend() override;

    const char* Name() const override { return "device"; }
    std::unique_ptr<AudioVoice> CreateVoice() override;
    void SetListener(const Vec3& position, const Quat& rotation) override;
    void Advance(double realSeconds) override;

    const std::string& DeviceName() const;
    // Clip buffers held on the device now (tests).
    int BufferCount() const;

    // The device, its context and the clip buffers; shared with every voice so that the
    // device closes only after the last voice is gone.
    struct Device;

private:
    explicit OpenALAudioBackend(std::shared_ptr<Device> device);
    std::shared_ptr<Device> device_;
    double sincePrune_ = 0.0;
};

}  // namespace engine
