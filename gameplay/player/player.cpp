/*
 * Settles the player's trigger contacts as a kill, a loss of levels or death, and plays the
 * finish. An enemy contact either raises level_ or, like an obstacle, goes to TakeDamage, which
 * knocks the player back through the movement component or hands over to Die. When the movement
 * component reports that the roads have ended, a sequence jumps to the level's final point, turns
 * the player and calls Win(). Die stops that sequence, and dead_ keeps a later report from
 * starting it.
 */
#include "gameplay/player/player.h"

#include "appcore/utilities/tween_extensions.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/animation_events_receiver.h"
#include "gameplay/player/player_animator.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/player/ragdoll_controller.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"
#include "gameplay/track/enemy.h"
#include "gameplay/track/obstacle.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Player) {
    type.Field<&Player::lossOfLevelsOnDamage>()
        .Field<&Player::immortalityDuration>()
        .Field<&Player::splashParticles>()
        .Field<&Player::deadMaterial>()
        .Field<&Player::jumpPower>()
        .Field<&Player::jumpDuration>()
        .Field<&Player::rotateDuration>();
}

void Player::OnCreate() {
    ragdollController = GetObject().GetComponentInChildren<Velkar::RagdollController>(true);
    animationEventsReceiver = GetObject().GetComponentInChildren<Velkar::AnimationEventsReceiver>(true);
    playerAnimator = GetObject().GetComponent<Velkar::PlayerAnimator>();
    playerMovement = GetObject().GetComponent<Velkar::PlayerMovement>();
}

void Player::OnSceneStart() {
    if (Velkar::PlayerMovement* movement = playerMovement.Get()) {
        movement->OnRoadsEnded.Subscribe(this, &Player::StartFinishAnimations);
    }
}

void Player::OnDestroyed() {
    // The delayed call writes to this component's immortality flag, so it must not outlive the
    // component.
    AppCore::TweenExtensions::KillIfActiveOrPlaying(immortalityDelay, false);
}

void Player::OnTriggerEnter(engine::Collider& other) {
    engine::Object& body = other.GetObject();
    if (Enemy* enemy = body.GetComponent<Enemy>()) {
        // An equal level is enough: at level 5 an enemy that needs 5 dies, one that needs 6 does
        // damage unless it is a free kill. Immortality is not asked here, so kills still count
        // while it lasts.
        if (level_ >= enemy->NeedLevelToKill() || enemy->FreeKill()) {
            // Added before the event is raised, so that listeners reading Level() get the new
            // value.
            level_ += enemy->GiveLevelsForKilling();
            OnLevelChanged.Raise();
            if (Velkar::PlayerAnimator* animator = playerAnimator.Get()) animator->AttackAnim();
            for (const auto& splash : splashParticles) {
                if (engine::ParticleEffect* effect = splash.Get()) effect->Play();
            }
            services::Haptic(AppCore::TapticType::ImpactLight);
            services::PlaySound(services::Clip(&SFXManager::KillClip), 1.0f,
                                engine::Random::Range(0.7f, 1.3f));
            services::PlaySound(services::Clip(&SFXManager::SwordWhooshClip), 1.2f,
                                engine::Random::Range(0.9f, 1.1f));
            enemy->Die();
        } else {
            TakeDamage(body);
        }
    } else if (body.GetComponent<Obstacle>()) {
        TakeDamage(body);
    }
}

void Player::TakeDamage(engine::Object& source) {
    // A hit during immortality is dropped whole: no level is lost and no knock-back starts.
    if (immortality) return;
    level_ -= lossOfLevelsOnDamage;
    const LevelManager* manager = LevelManager::Instance.Get();
    // With a loss of 10, level 11 survives at 1 while level 10 falls to 0 and dies. On the finish
    // road a hit kills at whatever level is left. Death raises OnDie but not OnLevelChanged, and
    // Level() may then be zero or negative.
    if (level_ < 1 || (manager && manager->PlayerAtFinishRoad())) {
        // Set before Die(), because OnDie is raised inside it and its listeners may ask
        // KilledBy().
        killedBy_ = &source;
        Die();
        return;
    }
    immortality = true;
    AppCore::TweenExtensions::KillIfActiveOrPlaying(immortalityDelay, false);
    // Runs on unscaled time, so slow motion does not stretch the protection.
    immortalityDelay = engine::tween::DelayedCall(
                           immortalityDuration, [this] { immortality = false; },
                           /*ignoreTimeScale=*/true)
                           .BindTo(*this);
    if (Velkar::PlayerMovement* movement = playerMovement.Get()) movement->MoveBack();
    services::Haptic(AppCore::TapticType::NotificationWarning);
    services::PlaySound(services::Clip(&SFXManager::HitClip), 1.0f, 1.0f);
    OnLevelChanged.Raise();
}

void Player::Die() {
    if (dead_) return;
    // Set before anything else here, so a further lethal contact returns above and OnDie is raised
    // once.
    dead_ = true;
    // A death in the final jump ends the finish there: the death already ends the run.
    AppCore::TweenExtensions::KillIfActiveOrPlaying(finishSequence_, false);
    // The killed sequence no longer reaches its landing callback, which is the other place that
    // ends the slow motion.
    finishSlowMotion_.Stop();
    // The player's own collision volume: nothing touches it any more.
    for (engine::Collider* own : GetObject().GetComponents<engine::Collider>())
        own->SetEnabled(false);
    // The animators go off before the ragdoll comes on, so that clips and physics do not both
    // drive the model.
    if (Velkar::PlayerAnimator* animator = playerAnimator.Get()) animator->Disable();
    if (Velkar::RagdollController* ragdoll = ragdollController.Get()) ragdoll->EnableRagdollAndAddForce();
    // A landing jump or knock-back may still be running; its end calls ResumeMovement, which
    // checks IsDead() and leaves this off.
    if (Velkar::PlayerMovement* movement = playerMovement.Get()) movement->MovementEnabled = false;
    services::PlaySound(services::Clip(&SFXManager::DieClip), 1.0f, 1.0f);
    // Static and skinned meshes alike.
    for (engine::Renderer* renderer : GetObject().GetComponentsInChildren<engine::Renderer>()) {
        if (renderer->IsActiveAndEnabled()) renderer->SetAllMaterials(deadMaterial);
    }
    OnDie.Raise();
}

void Player::StartFinishAnimations() {
    if (dead_) return;
    finishSlowMotion_.Start(0.3f);
    if (Velkar::PlayerAnimator* animator = playerAnimator.Get()) animator->JumpAttackAnim();
    const LevelManager* manager = LevelManager::Instance.Get();
    const Velkar::Level* level = manager ? manager->CurrentLevel() : nullptr;
    const engine::Object* finalPoint = level ? level->FinalPoint() : nullptr;
    // Without a level or a final point the player jumps on the spot, and the finish still runs
    // through to Win().
    const engine::Vec3 landing = finalPoint ? finalPoint->Position() : GetObject().Position();

    engine::Object& self = GetObject();
    // The sequence is kept in the member so that Die() can stop it halfway.
    engine::Sequence& sequence = finishSequence_;
    sequence = engine::tween::NewSequence().BindTo(*this);
    // The steps run one after another: with the defaults 1 second of jump, 1 of turning and 2 of
    // waiting, so Win() comes after 4 seconds of game time. The slow motion ends on landing, so it
    // stretches only the jump.
    sequence.Append(engine::tween::Jump(self, landing, jumpPower, 1, jumpDuration)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([this] {
                            if (Velkar::PlayerAnimator* animator = playerAnimator.Get())
                                animator->FinalAnim();
                            finishSlowMotion_.Stop();
                        }));
    sequence.Append(engine::tween::LocalRotate(self, engine::Vec3(0.0f, 180.0f, 0.0f), rotateDuration));
    sequence.AppendInterval(2.0f);
    // Captures nothing and looks the manager up when it runs, since the level manager may be gone
    // by then.
    sequence.OnComplete([] {
        if (LevelManager* current = LevelManager::Instance.Get()) current->Win();
    });
    OnFinishAnimStarted.Raise();
}

}  // namespace Velkar
