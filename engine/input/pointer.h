// The primary pointer (mouse button 0, or the first finger) as game code reads it. Without an
// input facility the pointer reads as up at the origin.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Pointer {
public:
    static bool Pressed();   // went down in this frame
    static bool Held();      // down in this frame, including the frame of the press
    static bool Released();  // went up in this frame
    // Screen pixels from the bottom-left corner.
    static Vec2 Position();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
