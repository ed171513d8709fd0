// engine::ui::Sprite: a picture for UI images, loaded from a PNG under content/ (stb_image).
// Pixels are kept as RGBA8 rows from the top, ready for upload by the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/asset.h"

namespace engine::ui {

class Sprite final : public Asset {
public:
    Sprite(int width, int height, std::vector<std::uint8_t> rgba);
    // Loads content/PATH (".png" added when missing); throws ContentError naming the file.
    static std::shared_ptr<Sprite> LoadFile(const std::string& file);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine::ui
