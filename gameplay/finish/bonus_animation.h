// A finish enemy's bonus block: coloured until the enemy dies, then it turns white, its
// multiplier labels grow and its confetti bursts.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class MeshRenderer;
}

namespace Velkar {

class BonusAnimation : public engine::Component {
    VELKAR_REFLECTED(BonusAnimation);

public:
    engine::Color color{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::MeshRenderer> cubeMeshRenderer;
    engine::Ref<engine::Object> texts;
    engine::Ref<engine::Object> confety;
    float animDuration = 0.3f;

    void OnCreate() override;

private:
    void OnEnemyDie();
};

}  // namespace Velkar
