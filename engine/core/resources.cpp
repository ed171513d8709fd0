/*
 * Maps a resource name to a JSON file under the content folder and reads it as raw text or into a
 * reflected record. LoadRecord builds on LoadText: a file that cannot be opened gives false, while
 * an object reference in the content throws.
 */
#include "engine/core/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/content_error.h"
#include "engine/core/content_value.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"

namespace engine {

std::string Resources::PathOf(const std::string& name) {
    return Engine::Current().ContentPath("resources/" + name + ".json");
}

bool Resources::Exists(const std::string& name) {
    return std::filesystem::is_regular_file(PathOf(name));
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Resources::LoadRecord(const std::string& name, const TypeInfo& type, void* record) {
    std::optional<std::string> text = LoadText(name);
    if (!text) return false;
    std::string path = PathOf(name);
    const ContentDocument document = ContentDocument::Parse(*text, path);
    ReadContext context;
    context.file = path;
    ReadFields(type, record, document.Root(), context);
    // A resource has no scene whose objects a reference could be matched to here, so one left
    // pending is an error. The check follows ReadFields, so the record may already be written to
    // when this throws.
    if (!context.pendingRefs.empty()) {
        throw ContentError(path, "", context.pendingRefs.front().fieldName,
                           "a resource cannot reference objects");
    }
    return true;
}

}  // namespace engine
