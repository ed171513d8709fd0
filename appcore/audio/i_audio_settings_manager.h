// AppCore::IAudioSettingsManager: the owner of the master layer, which every sound follows.
#pragma once

#include "appcore/audio/i_audio_settings_container.h"

namespace AppCore {

class IAudioSettingsManager : public IAudioSettingsContainer {};

}  // namespace AppCore
