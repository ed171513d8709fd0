// AppCore::FlagExtensions: whether a bit set contains another.
#pragma once

#include <cstdint>

namespace AppCore {

class FlagExtensions {
public:
    FlagExtensions() = delete;

    // True when every bit of valToCheck is also set in val; a valToCheck of 0 gives true.
    static bool HasFlag(std::uint8_t val, std::uint8_t valToCheck) {
        return (val & valToCheck) == valToCheck;
    }
    static bool HasFlag(std::int16_t val, std::int16_t valToCheck) {
        return (val & valToCheck) == valToCheck;
    }
    static bool HasFlag(std::int32_t val, std::int32_t valToCheck) {
        return (val & valToCheck) == valToCheck;
    }
    static bool HasFlag(std::int64_t val, std::int64_t valToCheck) {
        return (val & valToCheck) == valToCheck;
    }
};

}  // namespace AppCore
