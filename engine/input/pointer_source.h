// Where the primary pointer's presses, moves and releases come from: the window's events, a
// scripted timeline, or a bot. The input module polls its one source at the start of every
// frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Positions are screen pixels with the origin at the bottom-left corner, x to the right and y
// up (the UI's layout convention).
struct PointerEvent {
    enum class Action : std::uint8_t { Press, Move, Release };
    Action action = Action::Move;
    Vec2 position{0.0f};
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends, in order, what happened to the pointer before `frame` begins; `frame` is the
    // engine's frame count of the frame about to run (the first frame is 1).
    virtual void Poll(std::int64_t frame, std::vector<PointerEvent>& events) = 0;
};

}  // namespace engine
