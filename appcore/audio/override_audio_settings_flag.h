// AppCore::OverrideAudioSettingsFlag: the group settings a stream ignores, one bit per
// quantity. The master layer is never overridden.
#pragma once

#include <cstdint>

namespace AppCore {

enum class OverrideAudioSettingsFlag : std::uint8_t {
    None = 0,
    Volume = 1,
    Mute = 2,
    Pause = 4,
    Pitch = 8,
};

constexpr OverrideAudioSettingsFlag operator|(OverrideAudioSettingsFlag a, OverrideAudioSettingsFlag b) {
    return static_cast<OverrideAudioSettingsFlag>(static_cast<std::uint8_t>(a) |
                                                  static_cast<std::uint8_t>(b));
}
constexpr OverrideAudioSettingsFlag operator&(OverrideAudioSettingsFlag a, OverrideAudioSettingsFlag b) {
    return static_cast<OverrideAudioSettingsFlag>(static_cast<std::uint8_t>(a) &
                                                  static_cast<std::uint8_t>(b));
}
constexpr OverrideAudioSettingsFlag operator~(OverrideAudioSettingsFlag a) {
    return static_cast<OverrideAudioSettingsFlag>(~static_cast<std::uint8_t>(a) & 0x0F);
}
constexpr OverrideAudioSettingsFlag& operator|=(OverrideAudioSettingsFlag& a, OverrideAudioSettingsFlag b) {
    return a = a | b;
}
// True when every bit of `flag` is set in `flags`.
constexpr bool HasFlag(OverrideAudioSettingsFlag flags, OverrideAudioSettingsFlag flag) {
    return (flags & flag) == flag;
}

}  // namespace AppCore
