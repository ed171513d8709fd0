// The time arithmetic of a tween's passes, shared by the manager's general step and its lanes
// of plain value tweens, so both put a tween at the same place for the same time.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/tween_core.h"

namespace engine::detail {

// Steps of a float frame time add up in double; this much is "exactly at" a boundary.
inline constexpr double kTweenTimeEpsilon = 1e-6;

struct PassPoint {
    long long pass = 0;
    double local = 0.0;  // seconds into the pass
};

inline double TotalTime(double duration, int loops) {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * static_cast<double>(loops);
}

// The pass and the time within it at `position` seconds from the start. A pass boundary
// ends the pass before it, so a tween that stops on a boundary shows that pass's end.
inline PassPoint SplitPasses(double duration, int loops, double position) {
    PassPoint at;
    // Truncation is the floor from zero up, without the library call.
    const double passes = position / duration;
    at.pass = static_cast<long long>(passes >= 0.0 ? passes : std::floor(passes));
    at.local = position - static_cast<double>(at.pass) * duration;
    if (duration - at.local < kTweenTimeEpsilon) {
        ++at.pass;
        at.local = 0.0;
    }
    if (at.pass > 0 && at.local < kTweenTimeEpsilon) {
        --at.pass;
        at.local = duration;
    }
    if (loops >= 0 && at.pass >= loops) {
        at.pass = loops - 1;
        at.local = duration;
    }
    if (at.pass < 0) {
        at.pass = 0;
        at.local = 0.0;
    }
    return at;
}

// Where a single (not sequence) tween stands at `position` seconds of all its passes.
inline PassPoint ValuePassAt(double duration, int loops, double position) {
    if (loops == 1) return {0, std::min(position, duration)};  // one pass: no pass arithmetic
    if (duration > 0.0) return SplitPasses(duration, loops, position);
    return {0, duration};
}

inline bool PlaysBackwards(LoopType type, long long pass) {
    return type == LoopType::Yoyo && pass % 2 == 1;
}

// The share of one pass's time at `at`, yoyo passes running backwards.
inline float PassProgress(double duration, LoopType type, PassPoint at) {
    if (duration <= 0.0) return 1.0f;
    const double time = PlaysBackwards(type, at.pass) ? duration - at.local : at.local;
    return static_cast<float>(std::clamp(time / duration, 0.0, 1.0));
}

}  // namespace engine::detail
