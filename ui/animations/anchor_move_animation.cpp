/*
 * Play picks the two ends by direction, puts the rect on the first and leaves the travel to a
 * tween kept in _moveTween. Stop, a new Play and deactivation all end that tween, so one component
 * never has two moves writing the position. The rect is looked up once, in OnCreate, which has to
 * run before Play.
 */
#include "ui/animations/anchor_move_animation.h"

#include "engine/core/object.h"
#include "engine/tween/ui_tweens.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::AnchorMoveAnimation) {
    type.Field<&AnchorMoveAnimation::_startPos>()
        .Field<&AnchorMoveAnimation::_endPos>()
        .Field<&AnchorMoveAnimation::_duration>()
        .Field<&AnchorMoveAnimation::_ease>()
        .Operation("Play", &AnchorMoveAnimation::PlayDirection)
        .Operation("Stop", &AnchorMoveAnimation::Stop);
}

namespace DaradEzivoduvora::UI {

void AnchorMoveAnimation::OnCreate() {
    _rect = engine::Ref<engine::ui::Rect>(GetObject().GetComponent<engine::ui::Rect>());
}

void AnchorMoveAnimation::PlayDirection(int animationDirection) {
    Play(animationDirection == 0 ? AnimationDirection::StartToEnd : AnimationDirection::EndToStart);
}

void AnchorMoveAnimation::Play(AnimationDirection animationDirection) {
    const bool forward = animationDirection == AnimationDirection::StartToEnd;
    const engine::Vec2 from = forward ? _startPos : _endPos;
    const engine::Vec2 to = forward ? _endPos : _startPos;
    engine::ui::Rect* rect = _rect.Get();
    if (!HasReference(rect, *this, "_rect")) return;
    // A move still running would go on writing the position beside the new one.
    Stop();
    // With _startPos (0, 0) and _endPos (0, -400), EndToStart puts the rect at (0, -400) and
    // travels to (0, 0), even if a stopped move had left it halfway.
    rect->SetAnchoredPosition(from);
    _moveTween = engine::tween::AnchorPos(*rect, to, _duration).SetEase(_ease);
}

void AnchorMoveAnimation::Stop() {
    if (_moveTween.IsSet()) _moveTween.Kill(false);
}

void AnchorMoveAnimation::OnDeactivated() {
    Stop();
}

}  // namespace DaradEzivoduvora::UI
