// The record of a tween in one of the tween manager's lanes (see ValueLanes): the whole tween
// while it plays there, with no general record or driver beside it. What a step reads is one
// record (64 bytes for a 3D vector); what only a first step, a handle or the manager reads is
// kept apart in a second.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

// The on/off state of a tween in a lane, one bit each.
enum LaneFlag : std::uint8_t {
    kLaneYoyo = 1 << 0,      // every other pass plays backwards
    kLaneFresh = 1 << 1,     // not started: the start value is still to be read (or was given)
    kLaneRealTime = 1 << 2,  // steps by the real frame time
    kLaneSnapping = 1 << 3,  // writes whole units
    kLanePaused = 1 << 4,
    kLaneEnded = 1 << 5,    // killed or completed: the step passes over it
    kLaneGeneral = 1 << 6,  // stepped by the general step from now on
    kLaneDelayed = 1 << 7,  // waits its delay (kept with the rest) before it plays
    // None of these: the common case is one test.
    kLaneIdle = kLanePaused | kLaneEnded | kLaneGeneral,
    // Before it plays: its delay or its first step.
    kLaneWaiting = kLaneDelayed | kLaneFresh,
};

// What a step reads and writes.
template <class T>
struct LaneTween {
    double elapsed = 0.0;   // seconds stepped, delay included
    double duration = 0.0;  // one pass
    T start{};
    T end{};
    void* target = nullptr;
    void (*write)(void* target, T value) = nullptr;
    std::int32_t loops = 1;  // -1: without end
    std::uint8_t ease = 0;   // the Ease; its parameters are kept with the rest
    std::uint8_t flags = 0;  // LaneFlag bits
    // Where in the target the write lands first, from the target (0 when that is too far):
    // the step asks for it ahead of time.
    std::int16_t hot = 0;

    bool Has(LaneFlag flag) const { return (flags & flag) != 0; }
    void Set(LaneFlag flag, bool on) { flags = static_cast<std::uint8_t>(on ? flags | flag : flags & ~flag); }
};

static_assert(sizeof(LaneTween<Vec3>) <= 64, "a vector tween's step reads one cache line");

// What only a first step, the handles and the manager read.
template <class T>
struct LaneTweenRest {
    T (*read)(const void* target) = nullptr;
    // The target's life: the tween is bound to what its sink writes into, so this guards every
    // write as well as the tween's own life.
    LifeHandle life;
    double delay = 0.0;
    float amplitude = kEaseDefault;  // the easing's parameters
    float period = kEaseDefault;
    std::uint32_t slot = kNoSlot;  // the manager's slot of the tween
    bool hasFrom = false;          // the start value was given, not read
};

}  // namespace engine::detail
