// DaradEzivoduvora::UI::RotationToggleAnim: turns its object to the target angles and back
// on alternate calls. Activation always puts it back at rest.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace DaradEzivoduvora::UI {

class RotationToggleAnim : public engine::Component {
    VELKAR_REFLECTED(RotationToggleAnim);

public:
    // A call during a turn turns back from where the object is: every call is answered, so a
    // control that also toggles something else on each tap (the settings gear and its panel)
    // never ends out of step with it.
    void Rotate();

    void OnActivated() override;
    void OnDeactivated() override;

    bool IsBackwards() const { return _isBackwards; }

private:
    float _duration = 0.0f;  // seconds
    engine::Ease _ease = engine::Ease::InQuad;
    engine::Vec3 _defRotation{0.0f};     // Euler degrees at rest
    engine::Vec3 _targetRotation{0.0f};  // Euler degrees when turned
    bool _isBackwards = false;
    engine::Tween _tween;
};

}  // namespace DaradEzivoduvora::UI
