/*
 * Passes each animation request on to the Animators collected from the player's object and its
 * children. OnCreate fills the list that the other methods walk. Lasting states such as running go
 * through SetBool and have to be switched off again by the caller, while single actions go through
 * SetTrigger.
 */
#include "gameplay/player/player_animator.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::PlayerAnimator) {}

// The strings must match the parameter names in the animator assets; renaming one there means
// changing it here too.
PlayerAnimator::PlayerAnimator()
    : moveIndex(engine::Animator::StringToHash("Move")),
      jumpIndex(engine::Animator::StringToHash("Jump")),
      springboardAttackIndex(engine::Animator::StringToHash("SpringboardAttack")),
      attackIndex(engine::Animator::StringToHash("Attack")),
      jumpAttackIndex(engine::Animator::StringToHash("JumpAttack")),
      finalAnimIndex(engine::Animator::StringToHash("FinalAnim")) {}

void PlayerAnimator::OnCreate() {
    // Emptied first, so that the list holds just what is found now and no Animator is entered
    // twice.
    animators.clear();
    for (engine::Animator* animator : GetObject().GetComponentsInChildren<engine::Animator>(true))
        animators.emplace_back(animator);
}

void PlayerAnimator::SetBool(int parameter, bool value) {
    for (const auto& animator : animators) {
        // An entry whose Animator is gone yields null and is skipped; the rest still get the
        // value.
        if (engine::Animator* live = animator.Get()) live->SetBool(parameter, value);
    }
}

void PlayerAnimator::SetTrigger(int parameter) {
    for (const auto& animator : animators) {
        if (engine::Animator* live = animator.Get()) live->SetTrigger(parameter);
    }
}

void PlayerAnimator::ChangeMoveState(bool isMoving) {
    SetBool(moveIndex, isMoving);
}

void PlayerAnimator::ChangeJumpState(bool isJumping) {
    SetBool(jumpIndex, isJumping);
}

void PlayerAnimator::ChangeSpringboardAttackState(bool isSpringboardAttack) {
    SetBool(springboardAttackIndex, isSpringboardAttack);
}

void PlayerAnimator::AttackAnim() {
    SetTrigger(attackIndex);
}

void PlayerAnimator::JumpAttackAnim() {
    SetTrigger(jumpAttackIndex);
}

void PlayerAnimator::FinalAnim() {
    SetTrigger(finalAnimIndex);
}

void PlayerAnimator::Disable() {
    for (const auto& animator : animators) {
        if (engine::Animator* live = animator.Get()) live->SetEnabled(false);
    }
}

}  // namespace Velkar
