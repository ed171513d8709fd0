/*
 * Turns the crystal each frame and handles its single pickup. The first contact with a Player
 * updates the level manager's counts, starts the effects and destroys the object.
 */
#include "gameplay/track/crystal.h"

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Crystal) {
    type.Field<&Crystal::pickUpParticle>().Field<&Crystal::rotateSpeed>();
}

void Crystal::OnFrame() {
    engine::Object& self = GetObject();
    // Scaled by frame time to keep the speed independent of frame rate: at 20 degrees per second,
    // a 0.02 second frame turns it 0.4 degrees.
    self.SetLocalRotation(self.LocalRotation() *
                          engine::AngleAxis(rotateSpeed * engine::Time::FrameTime(), engine::kUp));
}

void Crystal::OnTriggerEnter(engine::Collider& other) {
    // Two of the player's volumes may touch it in one step; it is collected once.
    if (collected_ || !other.GetObject().GetComponent<Player>()) return;
    collected_ = true;
    if (LevelManager* manager = LevelManager::Instance.Get()) {
        // The run's own tally, which CanvasManager multiplies on a win; AddMoney is a separate
        // call.
        manager->EarnedMoneys += 1;
        manager->AddMoney(1);
        manager->OnCrystalCollected.Raise(GetObject().Position());
    }
    if (engine::ParticleEffect* effect = pickUpParticle.Get()) {
        // Detached before the crystal is destroyed, because a child would be destroyed with it.
        effect->Detach();
        effect->Play();
    }
    services::Haptic(AppCore::TapticType::ImpactLight);
    services::PlaySound(services::Clip(&SFXManager::CollectCrystalClip), 1.0f,
                        engine::Random::Range(0.7f, 1.3f));
    engine::Destroy(GetObject());
}

}  // namespace Velkar
