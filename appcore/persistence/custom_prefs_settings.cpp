/*
 * Puts the built-in keys in front of the project's own. Names are not compared, so a project key
 * that repeats a built-in name is listed twice.
 */
#include "appcore/persistence/custom_prefs_settings.h"

VELKAR_REFLECT(AppCore::CustomPrefsSettings) {
    type.Field<&AppCore::CustomPrefsSettings::keys>();
}

namespace AppCore {

std::vector<CustomPrefsKey> CustomPrefsSettings::GetKeys() const {
    // These defaults match the fallbacks DataContainer passes for the same keys, so change both
    // together.
    std::vector<CustomPrefsKey> all = {
        CustomPrefsKey::GetFloat("AudioMasterVolume", 1.0f, false),
        CustomPrefsKey::GetFloat("AudioMusicVolume", 1.0f, false),
        CustomPrefsKey::GetFloat("AudioDefaultVolume", 1.0f, false),
        CustomPrefsKey::GetBool("AudioMasterMuted", false, false),
        CustomPrefsKey::GetBool("AudioMusicMuted", false, false),
        CustomPrefsKey::GetBool("AudioDefaultMuted", false, false),
        CustomPrefsKey::GetBool("TapticEnabled", true, false),
    };
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

}  // namespace AppCore
