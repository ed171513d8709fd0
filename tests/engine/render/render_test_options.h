// Engine options the render tests share.
#pragma once

#include <string>

#include "engine/core/engine.h"

// Options with a fixed frame step (and a content folder when given).
inline engine::EngineOptions TestOptions(const std::string& contentDir = {}) {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.contentDir = contentDir;
    return options;
}
