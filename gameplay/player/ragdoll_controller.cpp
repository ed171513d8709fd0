/*
 * Frees the active rigid bodies under this object and throws them; Enemy::Die calls it once the
 * ragdoll object is active, because inactive bodies are skipped.
 */
#include "gameplay/player/ragdoll_controller.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::RagdollController) {
    type.Field<&RagdollController::forcePower>().Operation("EnableRagdollAndAddForce",
                                                           &RagdollController::EnableRagdollAndAddForce);
}

void RagdollController::EnableRagdollAndAddForce() {
    for (engine::RigidBody* body : GetObject().GetComponentsInChildren<engine::RigidBody>()) {
        if (!body->IsActiveAndEnabled()) continue;
        // A kinematic body ignores impulses, so this comes before the throw.
        body->SetKinematic(false);
        const float sideways = engine::Random::Range(-2.0f, 2.0f);
        // With forcePower 10 the impulse is (x, 12, 10), x between -20 and 20.
        body->AddImpulse({sideways * forcePower, 1.2f * forcePower, forcePower});
    }
}

}  // namespace Velkar
