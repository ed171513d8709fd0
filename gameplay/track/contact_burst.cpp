/*
 * Plays the linked particle effect when the entering collider's object carries a Player component;
 * other contacts are ignored, and without an effect nothing happens.
 */
#include "gameplay/track/contact_burst.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "gameplay/player/player.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::ContactBurst) {
    type.Field<&ContactBurst::burst>();
}

void ContactBurst::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().GetComponent<Player>()) return;
    if (engine::ParticleEffect* effect = burst.Get()) effect->Play();
}

}  // namespace Velkar
