/*
 * A player entering the trigger starts the flag rotations, the particle effect, the camera move
 * and the sound in the same call. No state is kept, so each further entry runs the sequence again.
 * Missing flags, effect or camera controller are skipped one by one.
 */
#include "gameplay/finish/finish_flags.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tweens.h"
#include "gameplay/finish/camera_controller.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::FinishFlags) {
    type.Field<&FinishFlags::flags>().Field<&FinishFlags::endMainRoadParticle>();
}

void FinishFlags::OnTriggerEnter(engine::Collider& other) {
    // Only the collider's own object is asked for a Player, not its parents.
    if (!other.GetObject().GetComponent<Player>()) return;
    for (const auto& flag : flags) {
        if (engine::Object* raised = flag.Get())
            engine::tween::LocalRotate(*raised, engine::Vec3(0.0f), 0.25f);
    }
    if (engine::ParticleEffect* effect = endMainRoadParticle.Get()) effect->Play();
    if (LevelManager* manager = LevelManager::Instance.Get()) {
        if (CameraController* camera = manager->CameraController()) camera->ChangeToFinishPoint();
    }
    services::PlaySound(services::Clip(&SFXManager::FinishFlagsClip), 1.0f, 1.0f);
}

}  // namespace Velkar
