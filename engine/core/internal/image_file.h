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

// An image file read and its header checked, its pixels not decoded yet.
struct EncodedImage {
    int width = 0;
    int height = 0;
    std::string bytes;
};

// Throws ContentError naming the file when it cannot be decoded; `problem` opens the message
// and the decoder's reason follows it.
DecodedImage DecodeImageFile(const std::string& file, const char* problem);

// The two halves of DecodeImageFile. ReadImageFile refuses what the header shows to be wrong
// (not an image the game reads, a chunk past the file's end, too large); DecodeImage finds the
// rest (damaged compressed data), and throws the same way.
EncodedImage ReadImageFile(const std::string& file, const char* problem);
DecodedImage DecodeImage(const EncodedImage& image, const std::string& file, const char* problem);

}  // namespace engine
