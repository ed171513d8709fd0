// AppCore::IAudioSettingsContainer: anything that owns a settings layer (the settings
// manager, groups and streams). The layer it returns is always an AudioSettingsLayer.
#pragma once

#include "appcore/audio/i_audio_settings_layer.h"

namespace AppCore {

class IAudioSettingsContainer {
public:
    virtual ~IAudioSettingsContainer() = default;
    virtual IAudioSettingsLayer& Settings() = 0;
};

}  // namespace AppCore
