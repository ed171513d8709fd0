// The player's animation facade: one call sets a parameter on every state machine of the model
// (the model may be split over several).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Animator;
}

namespace Velkar {

class PlayerAnimator : public engine::Component {
    VELKAR_REFLECTED(PlayerAnimator);

public:
    PlayerAnimator();

    void ChangeMoveState(bool isMoving);
    void ChangeJumpState(bool isJumping);
    void ChangeSpringboardAttackState(bool isSpringboardAttack);
    void AttackAnim();
    void JumpAttackAnim();
    void FinalAnim();
    // Switches every state machine off: the ragdoll takes over.
    void Disable();

    void OnCreate() override;

    std::vector<engine::Ref<engine::Animator>> animators;

private:
    void SetBool(int parameter, bool value);
    void SetTrigger(int parameter);

    // Parameter identifiers, computed once from the parameter names.
    int moveIndex;
    int jumpIndex;
    int springboardAttackIndex;
    int attackIndex;
    int jumpAttackIndex;
    int finalAnimIndex;
};

}  // namespace Velkar
