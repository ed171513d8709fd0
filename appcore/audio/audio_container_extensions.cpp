#include "appcore/audio/audio_container_extensions.h"

#include "engine/core/log.h"

namespace AppCore {

AudioSettingsLayer* AudioContainerExtensions::Layer(IAudioSettingsContainer* container) {
    if (!container) {
        engine::log::Warning("Container not found.");
        return nullptr;
    }
    // Every container's layer is an AudioSettingsLayer; anything else has nothing to change.
    auto* layer = dynamic_cast<AudioSettingsLayer*>(&container->Settings());
    if (!layer) engine::log::Warning("Container not found.");
    return layer;
}

}  // namespace AppCore
