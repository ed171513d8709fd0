#include "engine/ui/sprite.h"

#include <stb_image.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"

namespace engine::ui {

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!pixels)
        throw ContentError(file, "", "", std::string("not a readable PNG: ") + stbi_failure_reason());
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return std::make_shared<Sprite>(width, height, std::move(rgba));
}

namespace {
const bool kSpriteLoader = AssetLoaders::Register(typeid(Sprite), [](const std::string& path) {
    std::string file = path;
    if (file.size() < 4 || file.substr(file.size() - 4) != ".png") file += ".png";
    return Sprite::LoadFile(Engine::Current().ContentPath(file));
});
}  // namespace

}  // namespace engine::ui
