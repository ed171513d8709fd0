// DaradEzivoduvora::UI::Utilities::ShadowRotator: turns a drop shadow's offset against the
// rotation of an object, so the shadow keeps falling the same way on screen while the
// object turns.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/shadow.h"

namespace DaradEzivoduvora::UI::Utilities {

class ShadowRotator : public engine::Component {
    VELKAR_REFLECTED(ShadowRotator);

public:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Quat GetRotation() const;

    engine::Ref<engine::ui::Shadow> _shadow;
    engine::Vec2 _offset{3.0f, -5.0f};  // canvas units at the starting orientation
    bool _useLocalRotation = false;
    engine::Ref<engine::Object> _rotatableObject;  // its own object when not set
    engine::Vec3 _rotationOffset{0.0f};            // Euler degrees, applied after the read rotation
    engine::Quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace DaradEzivoduvora::UI::Utilities
