// The sound facility of a running engine. It picks the back end from the "audio" setting:
//   "device"   the default output device through OpenAL Soft;
//   "virtual"  no output, exact playback time only (headless runs, tests);
//   "auto"     (the default) a device when the game runs on the real clock, else virtual,
//              since a device cannot keep pace with a fixed-step clock.
// A device that does not open is a log line and the virtual back end, never a failure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

class AudioBackend;
class AudioSource;
class AudioListener;

class AudioModule final : public EngineModule {
public:
    explicit AudioModule(Engine& engine);
    ~AudioModule() override;

    // The running engine's module, or null (an engine made without modules).
    static AudioModule* Current();

    AudioBackend& Backend() { return *backend_; }
    // True when sound goes to an output device.
    bool OnDevice() const { return onDevice_; }

    // Advances the back end by the frame's real time and places positional voices.
    void EndFrame() override;

    // Sources with a voice and live listeners; the returned handle unregisters when released.
    std::shared_ptr<void> Register(AudioSource* source);
    std::shared_ptr<void> Register(AudioListener* listener);

    struct Registry {
        std::vector<AudioSource*> sources;
        std::vector<AudioListener*> listeners;
    };

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    bool onDevice_ = false;
    std::shared_ptr<Registry> registry_;
    double lastRealTime_;
};

}  // namespace engine
