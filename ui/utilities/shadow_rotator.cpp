/*
 * Captures a reference rotation at creation, then each frame recomputes the shadow's offset from
 * the turn made since, doing nothing without a Shadow component.
 */
#include "ui/utilities/shadow_rotator.h"

#include <glm/gtc/quaternion.hpp>

VELKAR_REFLECT(DaradEzivoduvora::UI::Utilities::ShadowRotator) {
    type.Field<&ShadowRotator::_offset>()
        .Field<&ShadowRotator::_useLocalRotation>()
        .Field<&ShadowRotator::_rotatableObject>()
        .Field<&ShadowRotator::_rotationOffset>();
}

namespace DaradEzivoduvora::UI::Utilities {

engine::Quat ShadowRotator::GetRotation() const {
    const engine::Object* source = _rotatableObject ? _rotatableObject.Get() : &GetObject();
    const engine::Quat read = _useLocalRotation ? source->LocalRotation() : source->Rotation();
    return read * engine::Quat(glm::radians(_rotationOffset));
}

void ShadowRotator::OnCreate() {
    _shadow = engine::Ref<engine::ui::Shadow>(GetObject().GetComponent<engine::ui::Shadow>());
    _startRotation = GetRotation();
}

void ShadowRotator::OnFrame() {
    engine::ui::Shadow* shadow = _shadow.Get();
    if (!shadow) return;
    // Inverse of the turn since creation: from an identity start, +90 degrees about z turns (3,
    // -5) into (-5, -3), which the same turn maps back to (3, -5).
    const engine::Quat r = _startRotation * glm::inverse(GetRotation());
    const engine::Vec3 v = r * engine::Vec3(_offset.x, _offset.y, 0.0f);
    // Dropping z means tilt about x or y can shorten the offset.
    shadow->SetEffectDistance({v.x, v.y});
}

}  // namespace DaradEzivoduvora::UI::Utilities
