// engine::ui::Sprite: a picture for UI images, loaded from a PNG under content/ (stb_image).
// Pixels are kept as RGBA8 rows from the top, ready for upload by the renderer. A loaded
// sprite's header is read when it is loaded and its pixels are decoded when first asked for:
// every page of the game loads its sprites with its scene, and decoding them there was a
// large part of the start-up, while a window draws them only in its first frame (and a game
// without one never does).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine::ui {

class Sprite final : public Asset {
public:
    Sprite(int width, int height, std::vector<std::uint8_t> rgba);
    // Loads content/PATH (".png" added when missing); throws ContentError naming the file
    // when it is no image the game reads or its header is out of range.
    static std::shared_ptr<Sprite> LoadFile(const std::string& file);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Width() x Height() pixels. An image found damaged when it is decoded logs an error
    // naming the file and reads as fully transparent, so it draws nothing.
    const std::vector<std::uint8_t>& Pixels() const;

private:
    struct StillToDecode {};
    Sprite(StillToDecode, int width, int height, std::string file, std::string bytes);
    void DecodeNow() const;

    int width_;
    int height_;
    mutable std::string fileToDecode_;   // the file whose pixels are not decoded yet
    mutable std::string bytesToDecode_;  // its contents, read at load
    mutable std::vector<std::uint8_t> rgba_;
};

}  // namespace engine::ui
