/*
 * Registers the flag's names for reflection, one for zero and one for each single bit; a
 * combination such as Volume | Mute, value 3, has no entry of its own.
 */
#include "appcore/audio/override_audio_settings_flag.h"

#include "engine/core/reflection.h"

VELKAR_ENUM(AppCore::OverrideAudioSettingsFlag, {{"None", AppCore::OverrideAudioSettingsFlag::None},
                                                 {"Volume", AppCore::OverrideAudioSettingsFlag::Volume},
                                                 {"Mute", AppCore::OverrideAudioSettingsFlag::Mute},
                                                 {"Pause", AppCore::OverrideAudioSettingsFlag::Pause},
                                                 {"Pitch", AppCore::OverrideAudioSettingsFlag::Pitch}});
