#include "engine/animation/animation_file.h"

#include <fstream>
#include <sstream>

#include "engine/core/content_error.h"
#include "engine/core/content_value.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"

namespace engine::animation_detail {

std::string ReadAnimationFile(const std::string& path, const TypeInfo& type, void* record) {
    std::string relative = path;
    if (relative.size() < 5 || relative.substr(relative.size() - 5) != ".json") relative += ".json";
    const std::string file = Engine::Current().ContentPath(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "", "the file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Parsed straight into the content reader's document, as a scene is, rather than into a
    // JSON value first that would then be copied into one.
    const ContentDocument document = ContentDocument::Parse(text.str(), file);
    ReadContext context;
    context.file = file;
    ReadFields(type, record, document.Root(), context);
    return file;
}

}  // namespace engine::animation_detail
