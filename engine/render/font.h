// engine::Font: a TrueType font baked once into a glyph atlas (one byte of coverage per
// pixel) and laid out on the CPU, so text has the same shape headless and on screen.
// Assets by path: "fonts/NAME.ttf" under the content folder; "fonts/Default" is the game's
// bold sans.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

enum class TextAlignment;

// One glyph's quad: corners in line-height units (x right, y up; the first line's baseline
// at y = 0) and its place in the atlas (uv 0..1, v down the atlas rows).
struct GlyphQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vec2 min{0.0f};  // bounds of the laid-out lines, line-height units
    Vec2 max{0.0f};
    int lines = 0;
};

class Font final : public Asset {
public:
    // Throws ContentError naming the file when it cannot read or bake it.
    static std::shared_ptr<Font> FromFile(const std::string& file);
    static std::shared_ptr<Font> Default();

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }

    // Lines split at '\n'; each line is aligned about x = 0 (Left starts there, Right ends
    // there, Center straddles it); text is UTF-8, characters outside the atlas show as '?'.
    TextLayout Layout(const std::string& text, TextAlignment alignment) const;
    // Advance of a whole line, line-height units.
    float LineWidth(const std::string& line) const;

    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 224;  // Latin-1: 32..255

private:
    Font() = default;

    struct Glyph {
        float x0, y0, x1, y1;                     // atlas pixels
        float xoff, yoff, xoff2, yoff2, advance;  // pixels at the baked size
    };
    const Glyph& GlyphOf(std::uint32_t codepoint) const;

    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    float pixelHeight_ = 0.0f;  // baked line height
    float ascent_ = 0.0f;
    std::vector<Glyph> glyphs_;
};

}  // namespace engine
