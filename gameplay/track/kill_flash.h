// The moment of a kill: the beaten enemy's flying figure flashes white and fades back to its
// colour, and a burst of sparks goes off where it stood. Sits on the enemy's object and
// answers its OnDie; the parts are the ragdoll's looks.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"

namespace engine {
class Object;
class ParticleEffect;
}  // namespace engine

namespace Velkar {

class KillFlash final : public engine::Component {
    VELKAR_REFLECTED(KillFlash);

public:
    std::vector<engine::Ref<engine::Object>> parts;  // their renderers flash
    engine::Color flashColor{1.0f, 1.0f, 1.0f, 1.0f};
    float flashDuration = 0.25f;  // seconds back to their own colour
    engine::Ref<engine::ParticleEffect> burst;

    void OnSceneStart() override;
    void OnDestroyed() override;

    const std::vector<engine::Tween>& Fades() const { return fades_; }

private:
    void Flash();

    std::vector<engine::Tween> fades_;
};

}  // namespace Velkar
