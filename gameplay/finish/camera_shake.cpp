/*
 * Remembers the player's last seen level and punches the rotation only when a change turns out to
 * be a drop. The first reading is taken in OnSceneStart before subscribing, so the first event
 * already has a value to compare with.
 */
#include "gameplay/finish/camera_shake.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::CameraShake) {
    type.Field<&CameraShake::strength>().Field<&CameraShake::duration>();
}

void CameraShake::OnSceneStart() {
    const LevelManager* manager = LevelManager::Instance.Get();
    Player* player = manager ? manager->Player() : nullptr;
    if (!player) return;
    lastLevel_ = player->Level();
    player->OnLevelChanged.Subscribe(this, &CameraShake::OnPlayerLevelChanged);
}

void CameraShake::OnDestroyed() {
    shake_.Kill(false);
}

void CameraShake::OnPlayerLevelChanged() {
    const LevelManager* manager = LevelManager::Instance.Get();
    const Player* player = manager ? manager->Player() : nullptr;
    if (!player) return;
    const int level = player->Level();
    const bool hurt = level < lastLevel_;
    // Stored before the early return so that gains count too: in 3, 5, 4 the last step is a drop
    // only because 5 was remembered.
    lastLevel_ = level;
    if (!hurt) return;
    // A running shake ends at the rest pose before the next one starts from it.
    shake_.Kill(true);
    shake_ =
        engine::tween::PunchRotation(GetObject(), engine::Vec3(strength * 0.4f, 0.0f, strength), duration, 12)
            .BindTo(*this);
}

}  // namespace Velkar
