/*
 * Carries out an enemy's death: colliders off, standing model swapped for the ragdoll, hiding
 * scheduled, then OnDie raised. KillFlash and EnemyLevelView hang their own reactions on that
 * event.
 */
#include "gameplay/track/enemy.h"

#include "appcore/utilities/tween_extensions.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "gameplay/player/ragdoll_controller.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Enemy) {
    type.Field<&Enemy::freeKill>()
        .Field<&Enemy::needLevelToKill>()
        .Field<&Enemy::giveLevelsForKilling>()
        .Field<&Enemy::defaultCharacter>()
        .Field<&Enemy::ragdollCharacter>();
}

void Enemy::Die() {
    // Off before anyone hears of the death: a dead enemy neither blocks nor hurts.
    for (engine::Collider* own : GetObject().GetComponents<engine::Collider>())
        own->SetEnabled(false);
    if (engine::Object* standing = defaultCharacter.Get()) standing->SetActive(false);
    if (RagdollController* ragdoll = ragdollCharacter.Get()) {
        // Activation has to come first: EnableRagdollAndAddForce skips bodies that are not active,
        // so a hidden ragdoll would get no impulse.
        ragdoll->GetObject().SetActive(true);
        ragdoll->EnableRagdollAndAddForce();
        // The delayed call holds a Ref and tests it, as the ragdoll may be gone after the second.
        engine::Ref<engine::Object> ragdollObject(&ragdoll->GetObject());
        disableTween = engine::tween::DelayedCall(
                           1.0f,
                           [ragdollObject] {
                               if (engine::Object* flying = ragdollObject.Get()) flying->SetActive(false);
                           },
                           /*ignoreTimeScale=*/true)
                           .BindTo(*this);
    }
    // Raised last, so listeners find the ragdoll already active and thrown. It is raised even when
    // no ragdoll is set.
    OnDie.Raise();
}

void Enemy::OnDestroyed() {
    AppCore::TweenExtensions::KillIfActiveOrPlaying(disableTween, false);
}

}  // namespace Velkar
