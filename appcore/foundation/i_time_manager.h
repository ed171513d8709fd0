// Pause and time scale over the engine's global time scale.
#pragma once

#include "engine/core/event.h"

namespace AppCore {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;

    // The last time scale asked for: the one restored when the pause ends.
    virtual float LastTimeScale() const = 0;
    virtual float Timescale() const = 0;
    virtual void SetTimescale(float value) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool value) = 0;

    // Raised on every write of IsPaused, with the new value.
    engine::Event<bool> OnPauseEvent;
    // Raised on every write of Timescale, with the new value.
    engine::Event<float> OnTimescaleChangedEvent;
};

}  // namespace AppCore
