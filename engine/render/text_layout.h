// How a text becomes letters: engine::LayOutText breaks, aligns and kerns a text in a font,
// engine::GlyphQuad makes a letter's two triangles. World text and UI labels both lay out
// through here, so they break, align and kern alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/glyph_atlas.h"
#include "engine/ui/font.h"

namespace engine {

// Lays `text` out in `font` at `size` and calls `letter(glyph, pen, baseline)` for each letter
// that has a picture: lines ('\n' breaks them) a line height apart, the first line's top at
// `top(height of all lines)`, each line's pen starting at `lineStart(its width)`, kerned to
// the next letter. The pictures come from `atlas` at `atlasPixels`.
template <class Top, class LineStart, class Letter>
void LayOutText(GlyphAtlas& atlas, const ui::Font& font, std::string_view text, float size, float atlasPixels,
                Top&& top, LineStart&& lineStart, Letter&& letter) {
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::uint32_t cp : ui::Font::Decode(text)) {
        if (cp == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(cp);
        }
    }
    const float lineHeight = font.LineHeight(size);
    const float ascent = font.Ascent(size);
    const float firstTop = top(lineHeight * static_cast<float>(lines.size()));
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::uint32_t>& line = lines[l];
        auto advance = [&](std::size_t i) {
            return font.Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
        };
        float width = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i)
            width += advance(i);
        float pen = lineStart(width);
        const float baseline = firstTop - ascent - lineHeight * static_cast<float>(l);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const GlyphAtlas::Glyph& g = atlas.Get(font, line[i], atlasPixels);
            if (g.width > 0 && g.height > 0) letter(g, pen, baseline);
            pen += advance(i);
        }
    }
}

// The two triangles of a letter's box from `lo` to `hi` (y up): each corner goes through
// `point` once, then `vertex(point, atlas uv)` six times; the atlas's rows run down.
template <class Point, class Vertex>
void GlyphQuad(const GlyphAtlas::Glyph& g, const Vec2& lo, const Vec2& hi, Point&& point, Vertex&& vertex) {
    const Vec3 corners[4] = {point(lo), point(Vec2(lo.x, hi.y)), point(hi), point(Vec2(hi.x, lo.y))};
    const Vec2 uvs[4] = {
        {g.uvMin.x, g.uvMax.y}, {g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMax.x, g.uvMax.y}};
    for (int k : {0, 1, 2, 0, 2, 3})
        vertex(corners[k], uvs[k]);
}

}  // namespace engine
