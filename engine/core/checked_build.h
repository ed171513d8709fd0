// VELKAR_CHECKED: 1 in the builds that check the engine's contracts as they run (debug and the
// sanitizer build), 0 in release, where the checks cost nothing.
#pragma once

#if !defined(NDEBUG) || defined(VELKAR_SANITIZE)
#define VELKAR_CHECKED 1
#else
#define VELKAR_CHECKED 0
#endif

namespace engine {

inline constexpr bool kCheckedBuild = VELKAR_CHECKED != 0;

}  // namespace engine
