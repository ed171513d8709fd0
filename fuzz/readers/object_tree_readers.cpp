// Scene files, templates and layouts: the object tree with ids, references, template
// instances and their overrides.
#include <string>

#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "fuzz_content.h"
#include "readers/readers.h"

namespace velkar_fuzz {

void ReadScene(std::string_view input) {
    FuzzContent::Instance();
    try {
        engine::ReadSceneText(std::string(input), "scenes/FuzzInput.json");
    } catch (const engine::ContentError&) {
    }
}

void ReadTemplate(std::string_view input) {
    FuzzContent::Instance();
    try {
        std::unique_ptr<engine::Object> root =
            engine::ReadTemplateText(std::string(input), "templates/FuzzInput.json");
        // What instancing does first: the whole tree is copied with its references remapped.
        engine::CopyTree(*root);
    } catch (const engine::ContentError&) {
    }
}

}  // namespace velkar_fuzz
