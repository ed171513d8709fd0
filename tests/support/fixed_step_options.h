// Engine options for tests: every frame lasts a fixed 1/60 s of game time, so a test runs the
// same on any machine and under the sanitizers.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace velkar_test {

// Empty: the game's own content folder; no data folder (the device store lives in memory).
struct TestFolders {
    std::string content;
    std::string data;
};

inline engine::EngineOptions FixedStepOptions(const TestFolders& folders = {}) {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.contentDir = folders.content;
    options.dataDir = folders.data;
    return options;
}

}  // namespace velkar_test
