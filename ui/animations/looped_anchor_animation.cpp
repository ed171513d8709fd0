/*
 * Play and, when _playOnEnable is set, activation both go through RunAnimation, which builds a
 * sequence of two moves, out to _endPos and back to _startPos, and repeats it. Stop and
 * deactivation kill the sequence held in _seq. A later start begins again from _startPos instead
 * of resuming.
 */
#include "ui/animations/looped_anchor_animation.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::LoopedAnchorAnimation) {
    type.Field<&LoopedAnchorAnimation::_startPos>()
        .Field<&LoopedAnchorAnimation::_endPos>()
        .Field<&LoopedAnchorAnimation::_duration>()
        .Field<&LoopedAnchorAnimation::_ease>()
        .Field<&LoopedAnchorAnimation::_playOnEnable>()
        .Operation("Play", &LoopedAnchorAnimation::Play)
        .Operation("Stop", &LoopedAnchorAnimation::Stop);
}

namespace DaradEzivoduvora::UI {

void LoopedAnchorAnimation::OnCreate() {
    _rect = engine::Ref<engine::ui::Rect>(GetObject().GetComponent<engine::ui::Rect>());
}

void LoopedAnchorAnimation::OnActivated() {
    if (_playOnEnable) RunAnimation();
}

void LoopedAnchorAnimation::Play() {
    RunAnimation();
}

void LoopedAnchorAnimation::Stop() {
    if (_seq.IsSet()) _seq.Kill(false);
}

void LoopedAnchorAnimation::OnDeactivated() {
    Stop();
}

engine::Tween LoopedAnchorAnimation::MoveTo(engine::ui::Rect& rect, engine::Vec2 position) {
    return engine::tween::AnchorPos(rect, position, _duration).SetEase(_ease);
}

void LoopedAnchorAnimation::RunAnimation() {
    engine::ui::Rect* rect = _rect.Get();
    if (!HasReference(rect, *this, "_rect")) return;
    // One loop at a time: an endless one left running would be out of reach of Stop.
    Stop();
    // The first move sets out from wherever the rect stands, so it has to be at _startPos already.
    rect->SetAnchoredPosition(_startPos);
    _seq = engine::tween::NewSequence();
    _seq.SetLoops(-1, engine::LoopType::Restart).BindTo(*rect);
    _seq.Append(MoveTo(*rect, _endPos));
    // The way back ends at _startPos, where Restart begins the next cycle, so the loop has no
    // jump. With _duration 0.5 a cycle lasts 1 second.
    _seq.Append(MoveTo(*rect, _startPos));
}

}  // namespace DaradEzivoduvora::UI
