#include "engine/ui/sprite.h"

#include "engine/core/engine.h"
#include "engine/core/internal/image_file.h"

namespace engine::ui {

Sprite::Sprite(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& file) {
    DecodedImage image = DecodeImageFile(file, "not a readable PNG");
    return std::make_shared<Sprite>(image.width, image.height, std::move(image.rgba));
}

namespace {
const bool kSpriteLoader = AssetLoaders::Register(typeid(Sprite), [](const std::string& path) {
    std::string file = path;
    if (file.size() < 4 || file.substr(file.size() - 4) != ".png") file += ".png";
    return Sprite::LoadFile(Engine::Current().ContentPath(file));
});
}  // namespace

}  // namespace engine::ui
