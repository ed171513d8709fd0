// engine::GlyphAtlas: one coverage texture (a byte per pixel) holding the glyphs the UI and
// the world text draw, rendered by the UI's fonts at the pixel sizes they are shown at and
// packed in shelves. When it fills up it starts over; the renderer uploads it when it changed.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/math.h"

namespace engine::ui {
class Font;
}

namespace engine {

class GlyphAtlas {
public:
    struct Glyph {
        Vec2 uvMin{0.0f};  // v down the atlas rows
        Vec2 uvMax{0.0f};
        int width = 0;  // pixels
        int height = 0;
        int offsetX = 0;  // from the pen: x right, y down from the baseline
        int offsetY = 0;
        int pixelSize = 0;
    };

    explicit GlyphAtlas(int size = 1024) : size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {}

    // The glyph at a pixel size (rounded, 6 to 160 pixels).
    const Glyph& Get(const ui::Font& font, std::uint32_t codepoint, float pixelSize);
    static int PixelSizeFor(float pixelSize);

    int Size() const { return size_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Changed since the last upload.
    bool Dirty() const { return dirty_; }
    void MarkUploaded() { dirty_ = false; }
    // How often it filled up and started over.
    int Restarts() const { return restarts_; }
    int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    void Restart();

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::map<std::tuple<const ui::Font*, std::uint32_t, int>, Glyph> glyphs_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
    bool dirty_ = true;
    int restarts_ = 0;
};

}  // namespace engine
