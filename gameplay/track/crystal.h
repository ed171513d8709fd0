// A coin of the run: spins in place; touched by the player, it is counted and stored, sparkles
// and is gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class ParticleEffect;
}

namespace Velkar {

class Crystal : public engine::Component {
    VELKAR_REFLECTED(Crystal);

public:
    // A child of the crystal; it stays behind, playing, when the crystal goes.
    engine::Ref<engine::ParticleEffect> pickUpParticle;
    float rotateSpeed = 20.0f;  // degrees per second of game time

    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool collected_ = false;
};

}  // namespace Velkar
