#include "engine/core/internal/image_file.h"

#include <stb_image.h>

#include <cstring>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"

namespace engine {

namespace {

// Far beyond any sprite or texture of the game (a 4096 x 4096 image is 64 MiB of pixels); a
// header claiming more is refused before anything is allocated for it.
constexpr long kMaxPixels = 4096L * 4096L;

// stb_image grows its buffer to the length a PNG chunk claims before it reads the chunk, so a
// few bytes claiming gigabytes would be allocated; every chunk must lie inside the file. ""
// when they do (or the file is no PNG), else what is wrong.
std::string PngChunkProblem(const std::string& bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return {};
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length =
            (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
        if (length > bytes.size() - at - 12) return "a PNG chunk runs past the end of the file";
        if (std::memcmp(p + 4, "IEND", 4) == 0) return {};
        at += 12 + length;
    }
    return {};  // no end chunk: the decoder says what it makes of that
}

// The decoder also reads GIF, PSD, PIC, PNM and HDR files, which the game has no use for and
// whose readers in it trust their headers (a 16-bit PNM shorter than it claims is read past its
// end); those are refused by their signatures. "" for the formats the game reads.
std::string UnreadFormat(const std::string& bytes) {
    for (const char* signature : {"GIF8", "8BPS", "\x53\x80\xF6\x34", "P5", "P6", "#?RADIANCE", "#?RGBE"}) {
        if (bytes.compare(0, std::strlen(signature), signature) == 0)
            return "the game reads PNG, JPEG, TGA and BMP images, not this kind";
    }
    return {};
}

}  // namespace

EncodedImage ReadImageFile(const std::string& file, const char* problem) {
    EncodedImage image;
    image.bytes = ReadContentFile(file, "the image file");
    for (const std::string& refusal : {UnreadFormat(image.bytes), PngChunkProblem(image.bytes)}) {
        if (!refusal.empty()) throw ContentError(file, "", "", std::string(problem) + ": " + refusal);
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(image.bytes.data());
    int channels = 0;
    const int size = static_cast<int>(image.bytes.size());
    if (!stbi_info_from_memory(data, size, &image.width, &image.height, &channels)) {
        // The header reader gave up: the decoder says why (or reads it after all).
        stbi_uc* pixels = stbi_load_from_memory(data, size, &image.width, &image.height, &channels, 4);
        if (!pixels) throw ContentError(file, "", "", std::string(problem) + ": " + stbi_failure_reason());
        stbi_image_free(pixels);
    }
    if (static_cast<long>(image.width) * image.height > kMaxPixels) {
        throw ContentError(file, "", "",
                           std::string(problem) + ": the image is " + std::to_string(image.width) + " x " +
                               std::to_string(image.height) +
                               " pixels, more than the game draws (4096 x 4096 at most)");
    }
    return image;
}

DecodedImage DecodeImage(const EncodedImage& encoded, const std::string& file, const char* problem) {
    const auto* data = reinterpret_cast<const stbi_uc*>(encoded.bytes.data());
    DecodedImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(encoded.bytes.size()), &image.width,
                                            &image.height, &channels, 4);
    if (!pixels) throw ContentError(file, "", "", std::string(problem) + ": " + stbi_failure_reason());
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

DecodedImage DecodeImageFile(const std::string& file, const char* problem) {
    return DecodeImage(ReadImageFile(file, problem), file, problem);
}

}  // namespace engine
