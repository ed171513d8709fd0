/*
 * Builds pointer records as values: a fresh one carries only its start times, and each further one
 * is made from the one before it plus the pointer's new position. Durations and the current
 * position are worked out on request from the engine's clock and pointer.
 */
#include "appcore/foundation/mouse_data.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/pointer.h"

VELKAR_REFLECT(AppCore::MouseData) {
    type.Field<&MouseData::_isTouching>()
        .Field<&MouseData::_touchTimeScaled>()
        .Field<&MouseData::_touchTimeUnscaled>()
        .Field<&MouseData::_previousFramePosition>()
        .Field<&MouseData::_summaryDragDistance>()
        .Field<&MouseData::_summaryDragDelta>()
        .Field<&MouseData::_frameDragDelta>();
}

namespace AppCore {

MouseData::MouseData(const IMouseData& other)
    : _isTouching(other.IsTouching()),
      _touchTimeScaled(other.TouchTimeScaled()),
      _touchTimeUnscaled(other.TouchTimeUnscaled()),
      _previousFramePosition(other.PrevMousePos()),
      _summaryDragDistance(other.SummaryDragDistance()),
      _summaryDragDelta(other.SummaryDragDelta()),
      _frameDragDelta(other.FrameDragDelta()) {}

// The delegated copy carries over the two start times, which an advance must not change.
MouseData::MouseData(const IMouseData& mouseData, engine::Vec2 mousePos) : MouseData(mouseData) {
    const std::optional<engine::Vec2> previous = mouseData.PrevMousePos();
    // A fresh record has no previous position, so its first advance counts no movement. From (10,
    // 10) to (13, 14) the delta is (3, 4) and the distance grows by 5; moving back makes the
    // distance 10 but returns the summed delta to zero.
    const engine::Vec2 delta = previous ? mousePos - *previous : engine::Vec2(0.0f);
    _isTouching = true;
    _frameDragDelta = delta;
    _summaryDragDelta = mouseData.SummaryDragDelta() + delta;
    _summaryDragDistance = mouseData.SummaryDragDistance() + glm::length(delta);
    _previousFramePosition = mousePos;
}

MouseData MouseData::GetDefaultFromUpdate() {
    return GetDefault(engine::Time::GameTime(), engine::Time::RealTime());
}

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    MouseData fresh;
    fresh._touchTimeScaled = touchTime;
    fresh._touchTimeUnscaled = touchTimeUnscaled;
    return fresh;
}

engine::Vec2 MouseData::Position() const {
    return engine::Pointer::Position();
}

float MouseData::TouchDurationScaled() const {
    return engine::Time::GameTime() - _touchTimeScaled;
}

float MouseData::TouchDurationUnscaled() const {
    return engine::Time::RealTime() - _touchTimeUnscaled;
}

}  // namespace AppCore
