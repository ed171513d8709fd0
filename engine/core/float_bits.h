// A float's exact bits, for keys and packing. The browser build's standard library has no
// std::bit_cast; memcpy compiles to the same single move.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace engine
