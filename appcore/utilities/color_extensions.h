// AppCore::ColorExtensions: alpha changes and hexadecimal texts of colours.
#pragma once

#include <string>
#include <string_view>

#include "appcore/utilities/color32.h"
#include "engine/core/color.h"

namespace AppCore {

class ColorExtensions {
public:
    ColorExtensions() = delete;

    static void SetAlpha(engine::Color& color, float alpha);
    static engine::Color GetWithAlpha(engine::Color color, float alpha);
    // Each channel clamped to 0..1, times 255, to the nearest integer (halves to even).
    static Color32 ToColor32(const engine::Color& color);
    // "RRGGBB": two upper-case hexadecimal digits per channel, alpha dropped.
    static std::string ToHex(const engine::Color& color);
    static std::string ToHex(const Color32& color);
    // Parses "RRGGBB" or "RRGGBBAA" (either letter case) after removing every "0x", then
    // every "#"; alpha is 255 unless the cleaned text has exactly 8 characters. A cleaned
    // text shorter than 6 characters throws std::out_of_range, a pair that is not
    // hexadecimal std::invalid_argument.
    static Color32 ToColor(std::string_view hex);
};

}  // namespace AppCore
