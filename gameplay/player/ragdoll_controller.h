// Turns a character's limb bodies loose: from kinematic (posed by the animation) to dynamic,
// each thrown up and forward with a random sideways spread.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Velkar {

class RagdollController : public engine::Component {
    VELKAR_REFLECTED(RagdollController);

public:
    float forcePower = 10.0f;

    void EnableRagdollAndAddForce();
};

}  // namespace Velkar
