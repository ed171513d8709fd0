// The flags at the end of the main road: passing them raises the flags and sends the camera
// to its finish view.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class ParticleEffect;
}

namespace Velkar {

class FinishFlags : public engine::Component {
    VELKAR_REFLECTED(FinishFlags);

public:
    // Placed lowered; they rise to their upright local rotation.
    std::vector<engine::Ref<engine::Object>> flags;
    engine::Ref<engine::ParticleEffect> endMainRoadParticle;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velkar
