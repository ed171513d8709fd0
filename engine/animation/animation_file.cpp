#include "engine/animation/animation_file.h"

#include "engine/core/content_file.h"
#include "engine/core/content_value.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"

namespace engine::animation_detail {

std::string ReadAnimationFile(const std::string& path, const TypeInfo& type, void* record) {
    const std::string file = Engine::Current().JsonContentPath(path);
    // Read and parsed as a scene is: in one read, refused past the content size limit, and
    // straight into the content reader's document.
    const ContentDocument document =
        ContentDocument::Parse(ReadContentFile(file, "the animation file"), file);
    ReadContext context;
    context.file = file;
    ReadFields(type, record, document.Root(), context);
    return file;
}

}  // namespace engine::animation_detail
