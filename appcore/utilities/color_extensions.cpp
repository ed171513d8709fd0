/*
 * Converts between float colours, byte colours and hexadecimal text. Text output goes through
 * bytes, so a float colour is clamped and rounded before it is printed; parsing strips the
 * prefixes, checks the length and then reads one pair of digits per channel.
 */
#include "appcore/utilities/color_extensions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace AppCore {
namespace {

std::uint8_t ToByte(float channel) {
    // A NaN passes the clamp untouched, and its conversion to a byte is undefined.
    if (std::isnan(channel)) return 0;
    // nearbyint rounds halves to the even neighbour: 0.5 gives 127.5, which becomes 128.
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Every non-overlapping occurrence, left to right, in one pass.
std::string RemoveAll(std::string text, std::string_view part) {
    // The result is not scanned again: removing "0x" from "00xx" leaves "0x". The part must not be
    // empty, as an empty match would never advance.
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, part.size(), part) == 0) {
            at += part.size();
        } else {
            kept.push_back(text[at++]);
        }
    }
    return kept;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The caller guarantees two characters from `at` on; `original` only serves the message. "A3"
// gives 10 * 16 + 3 = 163.
std::uint8_t ParsePair(const std::string& text, std::size_t at, std::string_view original) {
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) {
        throw std::invalid_argument(
            fmt::format("colour text '{}': '{}' is not a hexadecimal byte", original, text.substr(at, 2)));
    }
    return static_cast<std::uint8_t>(high * 16 + low);
}

}  // namespace

// The alpha is stored as given, without clamping; ToColor32 clamps it later.
void ColorExtensions::SetAlpha(engine::Color& color, float alpha) {
    color.a = alpha;
}

engine::Color ColorExtensions::GetWithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

Color32 ColorExtensions::ToColor32(const engine::Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

std::string ColorExtensions::ToHex(const engine::Color& color) {
    return ToHex(ToColor32(color));
}

std::string ColorExtensions::ToHex(const Color32& color) {
    // Two digits with a leading zero keep the width fixed: 10 prints as "0A".
    return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

Color32 ColorExtensions::ToColor(std::string_view hex) {
    const std::string cleaned = RemoveAll(RemoveAll(std::string(hex), "0x"), "#");
    // Guards the three pair reads below, which index the text without checks of their own.
    if (cleaned.size() < 6) {
        throw std::out_of_range(fmt::format("colour text '{}' has {} hexadecimal digits; it needs at least 6",
                                            hex, cleaned.size()));
    }
    Color32 color;
    color.r = ParsePair(cleaned, 0, hex);
    color.g = ParsePair(cleaned, 2, hex);
    color.b = ParsePair(cleaned, 4, hex);
    // "#11223380" cleans to 8 characters and gets alpha 128; with 7 or 9 characters the tail is
    // ignored.
    color.a = cleaned.size() == 8 ? ParsePair(cleaned, 6, hex) : 255;
    return color;
}

}  // namespace AppCore
