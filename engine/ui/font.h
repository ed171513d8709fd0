// engine::ui::Font: a TrueType font from content/fonts (stb_truetype). It measures text for
// layout and size fitting and renders glyphs for the renderer's glyph atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine::ui {

class Font final : public Asset {
public:
    explicit Font(std::vector<std::uint8_t> data, const std::string& file);
    ~Font() override;
    static std::shared_ptr<Font> Default();  // fonts/DejaVuSans-Bold.ttf

    // Line metrics at a pixel size: ascent above the baseline, descent below (positive), gap.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    // Whether the font draws this code point (without it, the font's empty box shows).
    bool HasGlyph(std::uint32_t codepoint) const;
    // Advance of one code point, including the kerning towards the next (0 for none).
    float Advance(std::uint32_t codepoint, std::uint32_t next, float size) const;
    // Width of the widest line and height of all lines ('\n' separates lines).
    Vec2 Measure(std::string_view utf8, float size) const;

    // A glyph's coverage bitmap (one byte per pixel, rows from the top) at a pixel size, with
    // its offset from the pen position (x right, y down from the baseline).
    struct Glyph {
        int width = 0;
        int height = 0;
        int offsetX = 0;
        int offsetY = 0;
        std::vector<std::uint8_t> coverage;
    };
    Glyph Render(std::uint32_t codepoint, float size) const;

    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<std::uint32_t> Decode(std::string_view utf8);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
