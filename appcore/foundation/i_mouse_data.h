// One record of the primary pointer's touch: when it began, how far it has been dragged, and
// where the pointer is now.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace AppCore {

class IMouseData {
public:
    virtual ~IMouseData() = default;

    // False in a fresh record; true once it has been advanced by a held frame.
    virtual bool IsTouching() const = 0;
    // Game time (scaled) and real time when the touch began, in seconds.
    virtual float TouchTimeScaled() const = 0;
    virtual float TouchTimeUnscaled() const = 0;
    // The sum of the lengths of every frame movement since the touch began, in pixels.
    virtual float SummaryDragDistance() const = 0;
    // The sum of every frame movement since the touch began, in pixels.
    virtual engine::Vec2 SummaryDragDelta() const = 0;
    // The movement between the record's last two advances, in pixels.
    virtual engine::Vec2 FrameDragDelta() const = 0;
    // Where the pointer is now (read when asked, not stored), in screen pixels.
    virtual engine::Vec2 Position() const = 0;
    // The pointer's position at the record's last advance; none in a fresh record.
    virtual std::optional<engine::Vec2> PrevMousePos() const = 0;
    // Seconds since the touch began, now, in game time and in real time.
    virtual float TouchDurationScaled() const = 0;
    virtual float TouchDurationUnscaled() const = 0;

protected:
    IMouseData() = default;
    IMouseData(const IMouseData&) = default;
    IMouseData& operator=(const IMouseData&) = default;
};

}  // namespace AppCore
