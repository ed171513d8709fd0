// Engine options and content for the persistence tests: a data folder per test, and a
// content folder whose settings resource a test writes itself (both velkar_test::TempContent).
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "support/fixed_step_options.h"
#include "support/temp_content.h"

namespace persistence_test {

// The game's own content, or a folder holding only the JSON client templates and the given
// settings text (none: no settings resource at all).
inline engine::EngineOptions Options(const std::string& dataDir,
                                     const velkar_test::TempContent* content = nullptr) {
    return velkar_test::FixedStepOptions({.content = content ? content->Dir() : "", .data = dataDir});
}

inline void WriteContent(const velkar_test::TempContent& content, const std::string* settings) {
    content.Write("services/EngineJsonClient.json",
                  R"({"name": "EngineJsonClient", "components": [{"type": "EngineJsonClient"}]})");
    content.Write("services/LibraryJsonClient.json",
                  R"({"name": "LibraryJsonClient", "components": [{"type": "LibraryJsonClient"}]})");
    if (settings) content.Write("resources/AppCoreSettings.json", *settings);
}

}  // namespace persistence_test
