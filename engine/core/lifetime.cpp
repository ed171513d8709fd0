/*
 * Defines the shared death counter once, zero before any dynamic initializer runs.
 */
#include "engine/core/lifetime.h"

namespace engine::detail {

std::atomic<std::uint64_t> g_livesEnded{0};

}  // namespace engine::detail
