/*
 * Waits for two events hooked up at scene start: the win activates the confetti, and the hit of
 * the jump attack turns the animated boss into thrown rigid bodies. The second hook needs a player
 * with an event receiver; without them the first still works.
 */
#include "gameplay/finish/finish.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/animation_events_receiver.h"
#include "gameplay/player/player.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Finish) {
    type.Field<&Finish::confetti>().Field<&Finish::boss>().Field<&Finish::bossForcePower>();
}

void Finish::OnSceneStart() {
    LevelManager* manager = LevelManager::Instance.Get();
    if (!manager) return;
    manager->OnWin.Subscribe(this, &Finish::OnWin);
    if (Player* player = manager->Player()) {
        if (AnimationEventsReceiver* receiver = player->AnimationEventsReceiver()) {
            receiver->OnJumpAttackHit.Subscribe(this, &Finish::EnableBossRagdoll);
        }
    }
}

void Finish::OnWin() {
    if (engine::Object* burst = confetti.Get()) burst->SetActive(true);
}

void Finish::EnableBossRagdoll() {
    engine::Object* thrown = boss.Get();
    if (!thrown) return;
    // A running animator would keep posing the parts that physics is about to move.
    if (engine::Animator* animator = thrown->GetComponentInChildren<engine::Animator>(true))
        animator->SetEnabled(false);
    for (engine::RigidBody* body : thrown->GetComponentsInChildren<engine::RigidBody>()) {
        if (!body->IsActiveAndEnabled()) continue;
        // Kinematic bodies ignore impulses, so this has to come before the push.
        body->SetKinematic(false);
        // The factor is drawn per body, so the parts fly at different speeds. A power of 10 gives
        // 4.9 to 8.4 upwards and 7 to 12 along z.
        body->AddImpulse(engine::Vec3(0.0f, 0.7f, 1.0f) * bossForcePower * engine::Random::Range(0.7f, 1.2f));
    }
    engine::Ref<engine::Object> bossObject(thrown);
    engine::tween::DelayedCall(
        5.0f,
        [bossObject] {
            if (engine::Object* gone = bossObject.Get()) gone->SetActive(false);
        },
        /*ignoreTimeScale=*/true)
        .BindTo(*this);
}

}  // namespace Velkar
