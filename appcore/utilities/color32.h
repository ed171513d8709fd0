// AppCore::Color32: a colour as four bytes r, g, b, a (0 to 255).
#pragma once

#include <cstdint>

namespace AppCore {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Color32&) const = default;
};

}  // namespace AppCore
