/*
 * Rotate alternates between two angles, with _isBackwards telling which one the next call heads
 * for; it flips when a turn starts, not when it ends. Activation resets both the angles and the
 * flag, so they agree again after a deactivation has cut a turn short.
 */
#include "ui/buttons/rotation_toggle_anim.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::RotationToggleAnim) {
    type.Field<&RotationToggleAnim::_duration>()
        .Field<&RotationToggleAnim::_ease>()
        .Field<&RotationToggleAnim::_defRotation>()
        .Field<&RotationToggleAnim::_targetRotation>()
        .Operation("Rotate", &RotationToggleAnim::Rotate);
}

namespace DaradEzivoduvora::UI {

void RotationToggleAnim::OnActivated() {
    GetObject().SetLocalEulerAngles(_defRotation);
    _isBackwards = false;
}

void RotationToggleAnim::OnDeactivated() {
    if (_tween.IsSet()) _tween.Kill(false);
}

void RotationToggleAnim::Rotate() {
    if (_tween.IsSet()) _tween.Kill(false);
    // After activation the first call heads for _targetRotation and the second for _defRotation,
    // even if the first turn is unfinished.
    const engine::Vec3 target = _isBackwards ? _defRotation : _targetRotation;
    _tween = engine::tween::LocalRotate(GetObject(), target, _duration, engine::RotateMode::Shortest)
                 .SetEase(_ease);
    _isBackwards = !_isBackwards;
}

}  // namespace DaradEzivoduvora::UI
