/*
 * Loads PNG sprites in two stages: LoadFile keeps the size and the encoded bytes, and the first
 * call to Pixels decodes them. A non-empty fileToDecode_ marks a sprite still waiting for that. A
 * failed decode is logged and leaves transparent pixels, so callers of Pixels see no ContentError
 * from it.
 */
#include "engine/ui/sprite.h"

#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/internal/image_file.h"
#include "engine/core/log.h"

namespace engine::ui {

namespace {
constexpr const char* kProblem = "not a readable PNG";
}  // namespace

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

// The tag selects this constructor for encoded bytes; rgba_ stays empty until Pixels is called.
Sprite::Sprite(StillToDecode, int width, int height, std::string file, std::string bytes)
    : width_(width), height_(height), fileToDecode_(std::move(file)), bytesToDecode_(std::move(bytes)) {}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& file) {
    EncodedImage image = ReadImageFile(file, kProblem);
    return std::shared_ptr<Sprite>(
        new Sprite(StillToDecode{}, image.width, image.height, file, std::move(image.bytes)));
}

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    if (!fileToDecode_.empty()) DecodeNow();
    return rgba_;
}

// The header was checked at load; what is wrong now is in the compressed pixels. A sprite
// keeps its size whatever happens, so whatever lays out or draws it behaves as before.
void Sprite::DecodeNow() const {
    // Emptying the name before decoding clears the pending mark, so a bad image is tried and
    // logged once, not on every call to Pixels.
    const std::string file = std::exchange(fileToDecode_, std::string());
    const EncodedImage encoded{width_, height_, std::exchange(bytesToDecode_, std::string())};
    // Four bytes per pixel, widened before multiplying so the product is not computed in int: 64
    // by 32 gives 8192.
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    try {
        DecodedImage image = DecodeImage(encoded, file, kProblem);
        if (image.width != width_ || image.height != height_)
            throw ContentError(file, "", "",
                               std::string(kProblem) + ": its pixels are not the size its header says");
        rgba_ = std::move(image.rgba);
    } catch (const ContentError& error) {
        log::Error("{}; the sprite draws nothing", error.what());
        // Zero alpha everywhere, at the full size, so code that indexes by width and height stays
        // within the buffer.
        rgba_.assign(size, 0);
    }
}

namespace {
// Registered during static initialisation. The extension is added unless the path already ends in
// lowercase .png: icons/star becomes icons/star.png. The length check comes first because size() -
// 4 would wrap around on a shorter path.
const bool kSpriteLoader = AssetLoaders::Register(typeid(Sprite), [](const std::string& path) {
    std::string file = path;
    if (file.size() < 4 || file.substr(file.size() - 4) != ".png") file += ".png";
    return Sprite::LoadFile(Engine::Current().ContentPath(file));
});
}  // namespace

}  // namespace engine::ui
