#include "engine/core/content_file.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/content_error.h"

namespace engine {

std::string ReadContentFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path, "", "", std::string("cannot open ") + what);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ParseContentJson(const std::string& text, const std::string& name) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(name, "", "", std::string("not valid JSON: ") + error.what());
    }
}

}  // namespace engine
