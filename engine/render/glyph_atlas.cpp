/*
 * Packs rendered glyphs into one square coverage image, left to right in rows, and remembers each
 * by font, code point and rounded pixel size. When a new glyph no longer fits, the whole image is
 * emptied and packing starts again. Restart then drops every entry, so glyph references and uvs
 * obtained earlier must not be used afterwards; restarts_ lets callers notice.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {

int GlyphAtlas::PixelSizeFor(float pixelSize) {
    // Rounding lets nearby sizes share a glyph: 12.4 and 11.6 both use 12, while 3 becomes 6 and
    // 400 becomes 160.
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 160);
}

void GlyphAtlas::Restart() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfX_ = 1;
    shelfY_ = 1;
    shelfHeight_ = 0;
    dirty_ = true;
    ++restarts_;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const ui::Font& font, std::uint32_t codepoint, float pixelSize) {
    const int size = PixelSizeFor(pixelSize);
    const auto key = std::make_tuple(&font, codepoint, size);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const ui::Font::Glyph rendered = font.Render(codepoint, static_cast<float>(size));
    // Cropping to size_ - 2 leaves room for the border, so any glyph fits once the atlas is empty.
    const int w = std::min(rendered.width, size_ - 2);
    const int h = std::min(rendered.height, size_ - 2);
    // One empty pixel around each glyph keeps filtering from bleeding between neighbours.
    if (shelfX_ + w + 1 > size_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    // Restart puts the shelf back at (1, 1), and the glyph is then placed there.
    if (shelfY_ + h + 1 > size_) Restart();
    Glyph glyph;
    glyph.width = w;
    glyph.height = h;
    glyph.offsetX = rendered.offsetX;
    glyph.offsetY = rendered.offsetY;
    glyph.pixelSize = size;
    for (int y = 0; y < h; ++y) {
        std::copy_n(&rendered.coverage[static_cast<std::size_t>(y) * rendered.width], w,
                    &pixels_[static_cast<std::size_t>(shelfY_ + y) * size_ + shelfX_]);
    }
    const float scale = 1.0f / static_cast<float>(size_);
    glyph.uvMin = Vec2(static_cast<float>(shelfX_), static_cast<float>(shelfY_)) * scale;
    glyph.uvMax = Vec2(static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)) * scale;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
