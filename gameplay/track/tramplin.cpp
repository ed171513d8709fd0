/*
 * Turns a trigger contact with an object that carries a Player into a jump, a medium haptic and
 * the jump sound; other colliders are ignored.
 */
#include "gameplay/track/tramplin.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Tramplin) {}

void Tramplin::OnTriggerEnter(engine::Collider& other) {
    Player* player = other.GetObject().GetComponent<Player>();
    if (!player) return;
    // A player without a movement component still gets the haptic and the sound.
    if (PlayerMovement* movement = player->PlayerMovement()) movement->Jump();
    services::Haptic(AppCore::TapticType::ImpactMedium);
    services::PlaySound(services::Clip(&SFXManager::JumpClip), 1.0f, 1.0f);
}

}  // namespace Velkar
