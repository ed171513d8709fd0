/*
 * Validates a raw RGBA buffer, creates the target folder, and writes an opaque copy through
 * stb_image_write. The first step to fail sets `error` and ends the call.
 */
#include "engine/render/screenshot.h"

#include <filesystem>

#include <stb_image_write.h>

namespace engine {

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The sign tests come first because a negative size cast to size_t would turn huge. A 2x3
    // picture needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "the picture's pixels do not match its size";
        return false;
    }
    const std::filesystem::path file(path);
    std::error_code folderError;
    // A bare file name has no parent to create, and a folder that already exists is no error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folderError);
    if (folderError) {
        error = "cannot create the folder " + file.parent_path().string() + ": " + folderError.message();
        return false;
    }
    // Opaque pictures: the framebuffer's alpha is not part of what the player sees.
    std::vector<std::uint8_t> opaque = rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
