// Pause and time scale over the engine's global time scale. The time manager is the one writer
// of that scale: the scale asked for, the slow motions in force and the pause compose into it.
#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace AppCore {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;

    // The scale in force when not paused: the newest slow motion's, or the last one asked for
    // through SetTimescale. It is the one restored when the pause ends.
    virtual float LastTimeScale() const = 0;
    virtual float Timescale() const = 0;
    virtual void SetTimescale(float value) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool value) = 0;

    // A slow motion in force until it is ended (AppCore::SlowMotion holds one for its owner):
    // the newest one sets the scale, ending it brings back the one before it or the scale asked
    // for; a pause holds the engine at 0 over all of them. Ending an unknown id does nothing.
    virtual std::uint64_t BeginSlowMotion(float scale) = 0;
    virtual void EndSlowMotion(std::uint64_t id) = 0;

    // Raised on every write of IsPaused, with the new value.
    engine::Event<bool> OnPauseEvent;
    // Raised on every write of Timescale, with the new value, and when a slow motion begins or
    // ends, with the scale then in force.
    engine::Event<float> OnTimescaleChangedEvent;
};

}  // namespace AppCore
