/*
 * Maps each reader's name to the function that runs it. The list is built on first use, and
 * FindReader scans it in order, so if two entries had one name the first would win.
 */
#include "fuzz_readers.h"

#include "readers/readers.h"

namespace velkar_fuzz {

const std::vector<NamedReader>& Readers() {
    // Two names may share a function, as template and layout do.
    static const std::vector<NamedReader> readers = {
        {"scene", ReadScene},
        {"template", ReadTemplate},
        {"layout", ReadTemplate},
        {"settings", ReadSettings},
        {"pointer_timeline", ReadPointerTimeline},
        {"mesh", ReadMesh},
        {"material", ReadMaterial},
        {"animation_clip", ReadAnimationClip},
        {"animator_controller", ReadAnimatorController},
        {"font", ReadFont},
        {"image", ReadImage},
        {"sound", ReadSound},
        {"engine_json", ReadEngineJson},
        {"library_json", ReadLibraryJson},
        {"stored_values", ReadStoredValues},
        {"command_line", ReadCommandLine},
    };
    return readers;
}

Reader FindReader(std::string_view name) {
    for (const NamedReader& reader : Readers())
        if (name == reader.name) return reader.read;
    return nullptr;
}

}  // namespace velkar_fuzz
