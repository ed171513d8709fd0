// The tween manager's general record of one tween or sequence. Only the manager and the
// handles read it; game code holds engine::Tween handles. A plain value tween playing in one
// of the manager's lanes has none while nothing asks for it (see ValueLanes).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_driver.h"

namespace engine {

enum class LoopType : std::uint8_t {
    // Each pass starts again from the beginning.
    Restart,
    // Every other pass plays backwards.
    Yoyo,
};

namespace detail {

inline constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

// A place on a sequence's timeline: a member tween or a callback.
struct SequenceEntry {
    double start = 0.0;
    std::uint32_t slot = kNoSlot;  // the member, or kNoSlot for a callback
    std::function<void()> callback;
    bool fired = false;  // the callback ran in the current pass
};

// What a handle reads of an active tween without changing anything.
struct TweenStatus {
    double duration = 0.0;
    double elapsed = 0.0;
    bool playing = false;
};

struct TweenCore {
    std::uint64_t serial = 0;  // 0: a free slot
    bool isSequence = false;

    // Lifecycle. A tween is active from its creation until it is killed; completing kills.
    bool killed = false;
    bool paused = false;
    bool started = false;            // first step ran: start value read, start callbacks run
    bool busy = false;               // being stepped right now (nested stepping is refused)
    bool completing = false;         // running its completion callbacks
    bool completeRequested = false;  // asked to complete while busy: finished after the step
    bool doneInPass = false;         // a member that reached its end in its parent's pass
    bool finishing = false;          // being brought to its end by a completing kill

    std::uint32_t self = kNoSlot;    // its own slot
    std::uint32_t parent = kNoSlot;  // the sequence holding it
    bool ignoreTimeScale = false;
    LifeHandle target;  // when set, the tween dies with this object or component

    double duration = 0.0;  // one pass, seconds
    double delay = 0.0;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;

    double elapsed = 0.0;   // seconds stepped, delay included (top level only)
    long long pass = 0;     // the pass being played
    double timeline = 0.0;  // sequences: the playhead in the current pass

    EaseCurve ease;
    std::unique_ptr<TweenDriver> driver;
    std::vector<std::function<void()>> onStart;
    std::vector<std::function<void()>> onStep;
    std::vector<std::function<void()>> onComplete;

    // Sequences: members and callbacks by start time (insertion order among equal times).
    std::vector<SequenceEntry> entries;
    double lastInsertStart = 0.0;

    bool TargetGone() const { return target && !target->alive; }
    bool Infinite() const { return loops < 0; }
    // Duration of every pass together (infinity for endless loops).
    double Total() const {
        if (Infinite()) return std::numeric_limits<double>::infinity();
        return duration * static_cast<double>(loops);
    }
    // The span a member takes on its parent's timeline.
    double Span() const { return delay + (Infinite() ? duration : Total()); }
};

}  // namespace detail
}  // namespace engine
