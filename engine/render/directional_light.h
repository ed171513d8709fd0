// engine::DirectionalLight: sunlight shining along its object's forward (+Z). The first
// active one lights the scene; with none, a default sun from above and behind the view does.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class DirectionalLight final : public Component {
    VELKAR_REFLECTED(DirectionalLight);

public:
    Color color = Color::White();
    float intensity = 1.0f;
    // Light that reaches every surface, also those facing away: keeps shadows soft.
    Color ambientColor{0.55f, 0.58f, 0.66f, 1.0f};

    // The direction the light travels, in world space (unit length).
    Vec3 Direction() const;

    static DirectionalLight* Main();
};

}  // namespace engine
