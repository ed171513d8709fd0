// The persistent keys and how they are kept. A key's device name is its member name, spelled
// exactly ("Level", "AudioMasterVolume").
#pragma once

#include <cstdint>
#include <string>

namespace AppCore {

enum class PrefsKey : std::int32_t {
    AudioMasterVolume = 0,
    AudioMusicVolume = 1,
    AudioDefaultVolume = 2,
    AudioMasterMuted = 3,
    AudioMusicMuted = 4,
    AudioDefaultMuted = 5,
    TapticEnabled = 6,
    Level = 7,
    Money = 8,
};

enum class PrefsContainerType : std::int32_t { Open = 0, Encrypted = 1 };

enum class PrefsDataType : std::int32_t { Int = 0, Float = 1, String = 2, Bool = 3, Json = 4 };

// The device key of a member; a value outside the enumeration gets its number as the name.
const std::string& PrefsKeyName(PrefsKey key);

}  // namespace AppCore
