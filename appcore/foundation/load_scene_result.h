// How a scene change ended.
#pragma once

#include <cstdint>

namespace AppCore {

enum class LoadSceneResult : std::int32_t {
    Success = 0,
    Failed = 1,
    Interrupted = 2,
};

}  // namespace AppCore
