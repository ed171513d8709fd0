#include "engine/core/content_file.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/content_error.h"

namespace engine {

namespace {
// Larger than any scene, font or sound of the game by far; a file beyond it (or a device that
// never ends, such as /dev/zero named on the command line) is refused, not read into memory.
constexpr std::uintmax_t kMaxContentBytes = 64u << 20;
}  // namespace

std::string ReadContentFile(const std::string& path, const char* what) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw ContentError(path, "", "", std::string("cannot read ") + what + ": it is not a regular file");
    std::uintmax_t expected = 0;
    if (!error && std::filesystem::is_regular_file(status)) {
        expected = std::filesystem::file_size(path, error);
        if (error) expected = 0;
    }
    auto tooLarge = [&] {
        return ContentError(path, "", "", std::string("cannot read ") + what + ": it is larger than 64 MiB");
    };
    if (expected > kMaxContentBytes) throw tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "", std::string("cannot open ") + what);
    // Straight into the text, in one read of a byte more than the file's size (so its end shows
    // at once): a long level's layout is tens of megabytes, and a stream copied into a string
    // stream grows and copies it several times. A file that grew meanwhile is read on, to the cap.
    std::string text;
    std::size_t want = static_cast<std::size_t>(expected) + 1;
    while (in) {
        const std::size_t at = text.size();
        text.resize(at + want);
        in.read(text.data() + at, static_cast<std::streamsize>(want));
        text.resize(at + static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxContentBytes) throw tooLarge();
        want = std::size_t{1} << 16;
    }
    if (in.bad()) throw ContentError(path, "", "", std::string("cannot read ") + what + ": the read failed");
    return text;
}

nlohmann::json ParseContentJson(const std::string& text, const std::string& name) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // Malformed text, and also well-formed text the library cannot hold (a number past the
        // range of a double).
        throw ContentError(name, "", "", std::string("not valid JSON: ") + error.what());
    }
}

}  // namespace engine
