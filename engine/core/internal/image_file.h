// Decoding an image file to pixels, shared by the renderer's textures and the UI's sprites so
// both hold exactly what stb_image reads (PNG, JPEG, TGA, BMP), as RGBA8 rows from the top.
// Other kinds of image file are refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Throws ContentError naming the file when it cannot be decoded; `problem` opens the message
// and the decoder's reason follows it.
DecodedImage DecodeImageFile(const std::string& file, const char* problem);

}  // namespace engine
