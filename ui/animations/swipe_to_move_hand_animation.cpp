/*
 * OnFrame advances a phase by _speed and derives the anchored position from it alone, so the path
 * does not depend on where the rect was before.
 */
#include "ui/animations/swipe_to_move_hand_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::SwipeToMoveHandAnimation) {
    type.Field<&SwipeToMoveHandAnimation::_speed>()
        .Field<&SwipeToMoveHandAnimation::_xLenght>()
        .Field<&SwipeToMoveHandAnimation::_yLenght>();
}

namespace DaradEzivoduvora::UI {

void SwipeToMoveHandAnimation::OnCreate() {
    _rect = engine::Ref<engine::ui::Rect>(GetObject().GetComponent<engine::ui::Rect>());
    _speed = std::clamp(_speed, -0.1f, 0.1f);
}

void SwipeToMoveHandAnimation::OnFrame() {
    _time += _speed;
    _xPos = std::cos(_time) * _xLenght;
    // The doubled angle makes y swing twice while x swings once; at phase pi/4, x is about 0.71 *
    // _xLenght and y peaks at 0.5 * _yLenght.
    _yPos = std::sin(2.0f * _time) * 0.5f * _yLenght;
    if (engine::ui::Rect* rect = _rect.Get()) rect->SetAnchoredPosition({_xPos, _yPos});
}

}  // namespace DaradEzivoduvora::UI
