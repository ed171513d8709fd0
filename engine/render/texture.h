// engine::Texture: an RGBA8 image as an asset, decoded on the CPU (PNG, JPEG, TGA, BMP), so
// headless runs hold the same pixels a window draws. Assets by path: "textures/Name.png"
// under the content folder, and the built-in "textures/White".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"

namespace engine {

class Texture final : public Asset {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    // A 1x1 texture of one colour.
    static std::shared_ptr<Texture> Solid(const Color& color);
    // Decodes an image file; throws ContentError naming the file when it cannot.
    static std::shared_ptr<Texture> FromFile(const std::string& file);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows from the top, four bytes per pixel.
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    Color PixelAt(int x, int y) const;

    // Linear filtering and repeat are what the game's art expects; nearest keeps pixel art
    // and atlases crisp.
    bool smooth = true;
    bool repeat = true;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
