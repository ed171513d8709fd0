/*
 * Loads an image file through stb_image into an owned RGBA8 copy, or throws ContentError.
 */
#include "engine/core/image_file.h"

#include <stb_image.h>

#include "engine/core/content_error.h"

namespace engine {

DecodedImage DecodeImageFile(const std::string& file, const char* problem) {
    DecodedImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) throw ContentError(file, "", "", std::string(problem) + ": " + stbi_failure_reason());
    // The load forced four channels, so 2 x 3 pixels copy 24 bytes, whatever `channels` says.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
