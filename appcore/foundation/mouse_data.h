// The pointer record as a value: copies keep the values of the moment they were made (except
// Position and the two durations, which read the clock and the pointer when asked).
#pragma once

#include <optional>

#include "appcore/foundation/i_mouse_data.h"
#include "engine/core/reflection.h"

namespace AppCore {

class MouseData final : public IMouseData {
    VELKAR_REFLECTED(MouseData);

public:
    // A fresh record stamped at time 0.
    MouseData() = default;
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;
    // A copy of any record, through its properties.
    explicit MouseData(const IMouseData& other);
    // `mouseData` advanced by one frame, the pointer being at `mousePos` now.
    MouseData(const IMouseData& mouseData, engine::Vec2 mousePos);

    // A fresh record stamped with the current game time and real time.
    static MouseData GetDefaultFromUpdate();
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    engine::Vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
    engine::Vec2 FrameDragDelta() const override { return _frameDragDelta; }
    engine::Vec2 Position() const override;
    std::optional<engine::Vec2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

private:
    bool _isTouching = false;
    float _touchTimeScaled = 0.0f;
    float _touchTimeUnscaled = 0.0f;
    std::optional<engine::Vec2> _previousFramePosition;
    float _summaryDragDistance = 0.0f;
    engine::Vec2 _summaryDragDelta{0.0f};
    engine::Vec2 _frameDragDelta{0.0f};
};

}  // namespace AppCore
