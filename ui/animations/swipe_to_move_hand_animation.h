// DaradEzivoduvora::UI::SwipeToMoveHandAnimation: the swipe-to-steer hint. Moves a hand icon
// along a figure-eight lying on its side: _xLenght to each side, _yLenght / 2 up and down,
// one lap every 2 pi / _speed frames.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect.h"

namespace DaradEzivoduvora::UI {

class SwipeToMoveHandAnimation : public engine::Component {
    VELKAR_REFLECTED(SwipeToMoveHandAnimation);

public:
    void OnCreate() override;
    void OnFrame() override;

private:
    // Radians per frame (-0.1 to 0.1): a fixed step per frame, whatever the frame time or the
    // time scale, so the hint keeps moving while the game waits at its start.
    float _speed = 0.0f;
    float _xLenght = 0.0f;
    float _yLenght = 0.0f;
    engine::Ref<engine::ui::Rect> _rect;
    float _xPos = 0.0f;
    float _yPos = 0.0f;
    float _time = 0.0f;  // the phase; carries over a deactivation
};

}  // namespace DaradEzivoduvora::UI
