// The game's scenes by name: each member stands for the scene file of the same name.
#pragma once

#include <cstdint>
#include <string>

namespace AppCore {

enum class SceneName : std::int32_t {
    InitScene = 0,
    Level = 1,
};

// The member whose name is exactly `name` (case-sensitive); std::invalid_argument otherwise.
SceneName ParseSceneName(const std::string& name);

}  // namespace AppCore
