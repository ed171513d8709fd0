/*
 * Holds CPU-side RGBA pixels and registers how texture assets load. Every way of making a texture
 * ends in the constructor, which enforces four bytes per pixel, so PixelAt can index after
 * checking only its coordinates.
 */
#include "engine/render/texture.h"
#include "engine/core/misuse.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/internal/image_file.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    // Checks the member, since the `rgba` parameter has already been moved from.
    if (width <= 0 || height <= 0 || rgba_.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("texture pixels do not match its size");
}

std::shared_ptr<Texture> Texture::Solid(const Color& color) {
    auto byte = [](float v) {
        // Clamps before the cast and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
        return static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
    };
    return std::make_shared<Texture>(
        1, 1, std::vector<std::uint8_t>{byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& file) {
    DecodedImage image = DecodeImageFile(file, "cannot read the image");
    return std::make_shared<Texture>(image.width, image.height, std::move(image.rgba));
}

Color Texture::PixelAt(int x, int y) const {
    VELKAR_MISUSE_IF_V(x < 0 || y < 0 || x >= width_ || y >= height_, (Color{0.0f, 0.0f, 0.0f, 0.0f}),
                       "Texture::PixelAt: pixel ({}, {}) is outside the {}x{} texture", x, y, width_,
                       height_);
    // Rows are stored one after another: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {
// The constant exists for its initializer, which registers the loader during static
// initialization.
const bool kTextureLoader =
    AssetLoaders::Register(typeid(Texture), [](const std::string& path) -> std::shared_ptr<Asset> {
        // Tested before the path is resolved, so the built-in needs no content file.
        if (path == "textures/White") return Texture::Solid(Color::White());
        return Texture::FromFile(Engine::Current().ContentPath(path));
    });
}  // namespace

}  // namespace engine
