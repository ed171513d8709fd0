#include "engine/core/content_file.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    if (!error && std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(path, error) > kMaxContentBytes && !error)
        throw ContentError(path, "", "", std::string("cannot read ") + what + ": it is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "", std::string("cannot open ") + what);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
