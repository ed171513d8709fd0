/*
 * Chooses an audio back end once, at construction, and drives it at the end of each frame. Sources
 * and listeners enlist themselves in a shared registry and leave it by releasing their handle.
 * EndFrame advances playback time first, then, on a device only, updates the listener and the
 * positional sources.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/internal/openal_audio_backend.h"
#include "engine/audio/internal/virtual_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

const bool kRegistered = RegisterModule(500, [](Engine& engine) -> std::unique_ptr<EngineModule> {
    return std::make_unique<AudioModule>(engine);
});

// The returned pointer does not own the item: its deleter only takes the item off the list. The
// deleter holds the registry by shared pointer, so a handle released after the module is gone
// still has a valid list to edit.
template <class T>
std::shared_ptr<void> Enlist(const std::shared_ptr<AudioModule::Registry>& registry,
                             std::vector<T*> AudioModule::Registry::*list, T* item) {
    (registry.get()->*list).push_back(item);
    return std::shared_ptr<void>(item, [registry, list](void* gone) {
        auto& items = registry.get()->*list;
        items.erase(std::remove(items.begin(), items.end(), static_cast<T*>(gone)), items.end());
    });
}

}  // namespace

AudioModule::AudioModule(Engine& engine)
    : engine_(engine), registry_(std::make_shared<Registry>()), lastRealTime_(engine.GetClock().RealTime()) {
    std::string mode = engine.Options().Setting("audio", "auto");
    if (mode != "auto" && mode != "device" && mode != "virtual") {
        log::Warning("audio: unknown setting \"{}\" (use auto, device or virtual); using auto", mode);
        mode = "auto";
    }
    // An explicit "device" is tried even on a fixed clock; "auto" on a fixed clock goes straight
    // to the virtual back end.
    const bool wantDevice = mode == "device" || (mode == "auto" && !engine.GetClock().IsFixed());
    if (wantDevice) {
        std::string why;
        if (auto device = OpenALAudioBackend::Open(why)) {
            log::Info("audio: playing on \"{}\"", device->DeviceName());
            backend_ = std::move(device);
            onDevice_ = true;
            return;
        }
        log::Info("audio: {}; sounds keep time without output", why);
    }
    backend_ = std::make_unique<VirtualAudioBackend>();
}

AudioModule::~AudioModule() = default;

AudioModule* AudioModule::Current() {
    return Engine::CurrentModule<AudioModule>();
}

std::shared_ptr<void> AudioModule::Register(AudioSource* source) {
    return Enlist(registry_, &Registry::sources, source);
}

std::shared_ptr<void> AudioModule::Register(AudioListener* listener) {
    return Enlist(registry_, &Registry::listeners, listener);
}

void AudioModule::EndFrame() {
    // From the clock's real time (a double), not the rounded frame time, so that positions
    // stay exact over long runs.
    const double now = engine_.GetClock().RealTime();
    backend_->Advance(now - lastRealTime_);
    lastRealTime_ = now;
    if (!onDevice_) return;
    for (AudioListener* listener : registry_->listeners) {
        // Listeners are tried in registration order, and inactive ones are passed over. If none is
        // active, the back end is not told and keeps the last placement it was given.
        if (!listener->IsActiveAndEnabled()) continue;
        Object& ears = listener->GetObject();
        backend_->SetListener(ears.Position(), ears.Rotation());
        break;
    }
    for (AudioSource* source : registry_->sources) {
        // Follows objects that move while they sound; sources with a blend of 0 have no position
        // to update.
        if (source->SpatialBlend() > 0.0f && source->IsPlaying()) source->ApplyPlacement();
    }
}

}  // namespace engine
