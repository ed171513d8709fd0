// The player's level and its fights: beating enemies it is strong enough for, losing levels to
// stronger ones and to obstacles, dying, and the finish sequence once the roads end.
#pragma once

#include <memory>
#include <vector>

#include "appcore/foundation/slow_motion.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"

namespace engine {
class Material;
class Object;
class ParticleEffect;
}  // namespace engine

namespace Velkar {

class AnimationEventsReceiver;
class PlayerAnimator;
class PlayerMovement;
class RagdollController;

class Player : public engine::Component {
    VELKAR_REFLECTED(Player);

public:
    engine::Event<> OnLevelChanged;
    engine::Event<> OnDie;
    engine::Event<> OnFinishAnimStarted;

    int lossOfLevelsOnDamage = 10;
    // Unscaled seconds of invulnerability after a hit that did not kill.
    float immortalityDuration = 1.0f;
    std::vector<engine::Ref<engine::ParticleEffect>> splashParticles;
    std::shared_ptr<engine::Material> deadMaterial;
    // The final jump: height in units, duration in seconds of game time.
    float jumpPower = 4.0f;
    float jumpDuration = 1.0f;
    float rotateDuration = 1.0f;

    int Level() const { return level_; }
    // Dead for the rest of the run: it neither moves nor finishes any more.
    bool IsDead() const { return dead_; }
    // The enemy or obstacle whose hit killed the player; null while it lives or when it is gone.
    const engine::Object* KilledBy() const { return killedBy_.Get(); }
    Velkar::AnimationEventsReceiver* AnimationEventsReceiver() const { return animationEventsReceiver.Get(); }
    Velkar::PlayerAnimator* PlayerAnimator() const { return playerAnimator.Get(); }
    Velkar::PlayerMovement* PlayerMovement() const { return playerMovement.Get(); }

    void OnCreate() override;
    void OnSceneStart() override;
    void OnDestroyed() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void TakeDamage(engine::Object& source);
    void Die();
    void StartFinishAnimations();

    int level_ = 1;
    engine::Ref<Velkar::RagdollController> ragdollController;
    engine::Ref<Velkar::AnimationEventsReceiver> animationEventsReceiver;
    engine::Ref<Velkar::PlayerAnimator> playerAnimator;
    engine::Ref<Velkar::PlayerMovement> playerMovement;
    engine::Tween immortalityDelay;
    bool immortality = false;
    engine::Ref<engine::Object> killedBy_;
    bool dead_ = false;
    engine::Sequence finishSequence_;
    // The final jump's slow motion, held from the start of the finish until the jump lands.
    AppCore::SlowMotion finishSlowMotion_;
};

}  // namespace Velkar
