/*
 * Turns a TrueType file into a one-channel glyph atlas and lays text out as quads over it.
 * FromFile bakes a fixed range of characters and keeps a box, offsets and an advance for each in
 * atlas pixels; GlyphOf finds them again by code point. LineWidth and Layout divide those pixels
 * by pixelHeight_, so their results are in line heights, with the first baseline at y = 0. A
 * loader registered at static initialization serves fonts by asset path.
 */
#include "engine/render/font.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/render/world_text.h"

#include <stb_truetype.h>

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr float kBakeHeight = 64.0f;  // pixels per line in the atlas

// Next code point of UTF-8 text; a malformed byte reads as itself.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80) return byte;
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F leaves 3;
    // the next byte adds 0x29, giving 3 * 64 + 41 = 233, the letter é.
    std::uint32_t cp = byte & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return byte;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

std::string DefaultFontFile() {
    if (Engine::HasCurrent()) {
        const std::string shipped = Engine::Current().ContentPath("fonts/DejaVuSans-Bold.ttf");
        if (std::filesystem::exists(shipped)) return shipped;
    }
    // Without an engine or a shipped copy, the path falls back to the directory fixed at build
    // time.
    return std::string(VELKAR_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf";
}

}  // namespace

std::shared_ptr<Font> Font::FromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "", "cannot open the font file");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw ContentError(file, "", "", "not a TrueType font");

    std::shared_ptr<Font> font(new Font());
    font->atlasWidth_ = kAtlasSize;
    font->atlasHeight_ = kAtlasSize;
    font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_bakedchar> baked(kCharCount);
    const int rows = stbtt_BakeFontBitmap(data.data(), 0, kBakeHeight, font->atlas_.data(), kAtlasSize,
                                          kAtlasSize, kFirstChar, kCharCount, baked.data());
    if (rows == 0) throw ContentError(file, "", "", "the font does not fit its atlas");
    font->pixelHeight_ = kBakeHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale maps ascent minus descent to 64 pixels: with 1900 and -500 it is 64 / 2400, so
    // ascent_ becomes about 50.7 pixels.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight);
    font->ascent_ = static_cast<float>(ascent) * scale;
    for (const stbtt_bakedchar& c : baked) {
        font->glyphs_.push_back({static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1),
                                 static_cast<float>(c.y1), c.xoff, c.yoff,
                                 c.xoff + static_cast<float>(c.x1 - c.x0),
                                 c.yoff + static_cast<float>(c.y1 - c.y0), c.xadvance});
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Loaded once, on the first call, and shared from then on; if loading throws, the next call
    // tries again.
    static std::shared_ptr<Font> font = FromFile(DefaultFontFile());
    return font;
}

const Font::Glyph& Font::GlyphOf(std::uint32_t codepoint) const {
    // Characters outside the baked range are drawn as a question mark; the check also keeps the
    // index below within the baked glyphs.
    if (codepoint < kFirstChar || codepoint >= static_cast<std::uint32_t>(kFirstChar + kCharCount))
        codepoint = '?';
    return glyphs_[codepoint - kFirstChar];
}

float Font::LineWidth(const std::string& line) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size();) {
        const std::uint32_t cp = NextCodepoint(line, i);
        if (cp == '\n') break;
        width += GlyphOf(cp).advance;
    }
    return width / pixelHeight_;
}

TextLayout Font::Layout(const std::string& text, TextAlignment alignment) const {
    TextLayout layout;
    const float unit = 1.0f / pixelHeight_;
    std::size_t start = 0;
    bool first = true;
    // The <= lets empty text and a trailing newline produce a line: for "a\n", start becomes 2,
    // equal to the size, and a second, empty line is counted.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const float width = LineWidth(line);
        float x = alignment == TextAlignment::Left    ? 0.0f
                  : alignment == TextAlignment::Right ? -width
                                                      : -0.5f * width;
        const float baseline = -static_cast<float>(layout.lines);
        for (std::size_t i = 0; i < line.size();) {
            const Glyph& g = GlyphOf(NextCodepoint(line, i));
            // Blank glyphs such as the space get no quad and only move the pen.
            if (g.x1 > g.x0) {
                GlyphQuad quad;
                // Atlas y grows downward; ours grows up.
                quad.min = Vec2(x + g.xoff * unit, baseline - g.yoff2 * unit);
                // With yoff = -40, yoff2 = 8 and unit = 1/64, the quad reaches from 0.125 below
                // the baseline to 0.625 above it.
                quad.max = Vec2(x + g.xoff2 * unit, baseline - g.yoff * unit);
                // uvMin is the glyph's top-left corner in the atlas, while quad.min is its
                // bottom-left, so v runs against y when the two are paired.
                quad.uvMin =
                    Vec2(g.x0 / static_cast<float>(atlasWidth_), g.y0 / static_cast<float>(atlasHeight_));
                quad.uvMax =
                    Vec2(g.x1 / static_cast<float>(atlasWidth_), g.y1 / static_cast<float>(atlasHeight_));
                layout.quads.push_back(quad);
            }
            x += g.advance * unit;
        }
        // Bounds come from the advances and the font height, not from the ink, so an empty line
        // still adds its height.
        const Vec2 lineMin(alignment == TextAlignment::Left    ? 0.0f
                           : alignment == TextAlignment::Right ? -width
                                                               : -0.5f * width,
                           baseline - (pixelHeight_ - ascent_) * unit);
        const Vec2 lineMax(lineMin.x + width, baseline + ascent_ * unit);
        layout.min = first ? lineMin : glm::min(layout.min, lineMin);
        layout.max = first ? lineMax : glm::max(layout.max, lineMax);
        first = false;
        ++layout.lines;
        if (end >= text.size()) break;
        start = end + 1;
    }
    return layout;
}

namespace {
const bool kFontLoader =
    AssetLoaders::Register(typeid(Font), [](const std::string& path) -> std::shared_ptr<Asset> {
        if (path == "fonts/Default") return Font::Default();
        return Font::FromFile(Engine::Current().ContentPath(path));
    });
}  // namespace

}  // namespace engine
