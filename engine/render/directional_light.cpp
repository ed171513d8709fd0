/*
 * Finds the main light and gives the direction it shines in.
 */
#include "engine/render/directional_light.h"

#include "engine/core/engine.h"

namespace engine {

VELKAR_REFLECT(engine::DirectionalLight) {
    type.Field<&DirectionalLight::color>()
        .Field<&DirectionalLight::intensity>()
        .Field<&DirectionalLight::ambientColor>();
}

Vec3 DirectionalLight::Direction() const {
    // Normalized because a rotation that has drifted from unit length would also scale the vector.
    return glm::normalize(GetObject().Rotation() * kForward);
}

DirectionalLight* DirectionalLight::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    return FindFirstActive<DirectionalLight>();
}

}  // namespace engine
