/*
 * Runs the player by advancing the follower it is parented to, while steering, jumps and
 * knock-back shift its position relative to that follower. OnFrame moves the follower and then
 * checks for the road's end, which leads either to the next follower or to OnRoadsEnded.
 * MovementEnabled gates both running and steering: a road change and a knock-back switch it off,
 * and ResumeMovement switches it on again when their tween ends.
 */
#include "gameplay/player/player_movement.h"

#include <algorithm>

#include "appcore/foundation/i_input_controller.h"
#include "appcore/foundation/i_mouse_data.h"
#include "appcore/utilities/tween_extensions.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/path/player_path_follower.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_animator.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::PlayerMovement) {
    type.Field<&PlayerMovement::forwardSpeed>()
        .Field<&PlayerMovement::horizontalSpeed>()
        .Field<&PlayerMovement::maxHorizontalOffset>()
        .Field<&PlayerMovement::jumpPower>()
        .Field<&PlayerMovement::jumpDuration>()
        .Operation("StartMove", &PlayerMovement::StartMove)
        .Operation("Jump", &PlayerMovement::Jump)
        .Operation("MoveBack", &PlayerMovement::MoveBack);
}

namespace {
// Null when the player or its animator is missing; callers then skip the animation and carry on
// with the movement.
PlayerAnimator* AnimatorOf(const engine::Ref<Player>& player) {
    Player* owner = player.Get();
    return owner ? owner->PlayerAnimator() : nullptr;
}
}  // namespace

void PlayerMovement::OnCreate() {
    player = GetObject().GetComponent<Velkar::Player>();
}

void PlayerMovement::OnSceneStart() {
    AppCore::IInputController* input = services::Input();
    // Leaves before a road is looked up, so without input the player stays where the scene put it
    // and MoveForward finds no follower.
    if (!input) return;
    const LevelManager* manager = LevelManager::Instance.Get();
    const Level* level = manager ? manager->CurrentLevel() : nullptr;
    currentPathFollow = level ? level->StartPlayerPathFollower() : nullptr;
    if (PlayerPathFollower* follower = currentPathFollow.Get()) {
        GetObject().SetParent(&follower->GetObject(), true);
        // Puts the player exactly on the follower, wherever it was placed in the scene; from here
        // local x is the sideways offset.
        GetObject().SetLocalPosition(engine::Vec3(0.0f));
    }
    input->OnMouseHoldEvent.Subscribe(this, &PlayerMovement::Moving);
}

void PlayerMovement::OnDestroyed() {
    if (AppCore::IInputController* input = services::Input())
        input->OnMouseHoldEvent.Unsubscribe(this, &PlayerMovement::Moving);
}

void PlayerMovement::StartMove() {
    services::SendStartLevel(services::StoredLevel());
    if (PlayerAnimator* animator = AnimatorOf(player)) animator->ChangeMoveState(true);
    MovementEnabled = true;
}

void PlayerMovement::StopMove() {
    if (PlayerAnimator* animator = AnimatorOf(player)) animator->ChangeMoveState(false);
    MovementEnabled = false;
}

void PlayerMovement::OnFrame() {
    if (MovementEnabled) MoveForward();
}

void PlayerMovement::MoveForward() {
    PlayerPathFollower* follower = currentPathFollow.Get();
    // Never attached to a road (no input service at scene start): nothing to run along.
    if (!follower) return;
    // At speed 10 a frame of 0.02 seconds adds 0.2 units. The distance may pass the road's end,
    // which the check right after it relies on.
    follower->SetDistance(follower->Distance() + forwardSpeed * engine::Time::FrameTime());
    CheckForCompleteRoad();
}

void PlayerMovement::Moving(const AppCore::IMouseData& mouseData) {
    if (controlEnabled && MovementEnabled) MoveHorizontal(mouseData.FrameDragDelta().x);
}

void PlayerMovement::MoveHorizontal(float delta) {
    engine::Vec3 local = GetObject().LocalPosition();
    // A drag of 100 moves the player 100 * 0.001 * 5 = 0.5 units; from 1.5 that would be 2.0,
    // which is cut to 1.7. Frame time plays no part, since the drag is already the distance of one
    // frame.
    local.x =
        std::clamp(local.x + (delta * 0.001f) * horizontalSpeed, -maxHorizontalOffset, maxHorizontalOffset);
    GetObject().SetLocalPosition(local);
}

void PlayerMovement::CheckForCompleteRoad() {
    PlayerPathFollower* follower = currentPathFollow.Get();
    // A follower without a shape reports length 0, so its road counts as finished at once.
    if (!follower || follower->Distance() < follower->Lenght()) return;
    // Not switched on again in this class, so the player cannot steer on the later roads.
    controlEnabled = false;
    if (PlayerPathFollower* next = follower->NextConnectedPathFollower()) {
        ChangePath(next);
    } else {
        // Stops before raising the event: with MovementEnabled off, the next frame does not come
        // back here and report the end a second time.
        StopMove();
        OnRoadsEnded.Raise();
    }
}

// Hands the player to the next follower. The jump ends at local zero, the new follower's own
// place, so it also takes out the sideways offset left from the last road. Forward movement waits
// for the landing, and the new follower keeps its distance until then.
void PlayerMovement::ChangePath(PlayerPathFollower* newPlayerPathFollow) {
    if (PlayerAnimator* animator = AnimatorOf(player)) animator->ChangeJumpState(true);
    currentPathFollow = newPlayerPathFollow;
    GetObject().SetParent(&newPlayerPathFollow->GetObject(), true);
    MovementEnabled = false;
    services::Haptic(AppCore::TapticType::ImpactLight);
    services::PlaySound(services::Clip(&SFXManager::JumpClip), 1.0f, 1.0f);
    // Bound to this component, not only its object: the landing calls back into it.
    engine::tween::LocalJump(GetObject(), engine::Vec3(0.0f), 2.0f, 1, 1.0f)
        .SetEase(engine::Ease::Linear)
        .BindTo(*this)
        .OnComplete([this] {
            if (PlayerAnimator* animator = AnimatorOf(player)) animator->ChangeJumpState(false);
            ResumeMovement();
        });
    // Raised on each change to a next road, while the jump is still under way; the end of the last
    // road raises OnRoadsEnded instead.
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->OnMainRoadFinished.Raise();
}

void PlayerMovement::ResumeMovement() {
    // Asked anew: the player may have been added after this component.
    const Player* owner = GetObject().GetComponent<Velkar::Player>();
    if (owner && owner->IsDead()) return;
    MovementEnabled = true;
}

// The springboard jump leaves MovementEnabled alone, so the follower carries the player on while
// it is in the air. A second call replaces the running jump and rises from the current height.
void PlayerMovement::Jump() {
    AppCore::TweenExtensions::KillIfActiveOrPlaying(jumpSequence, false);
    if (PlayerAnimator* animator = AnimatorOf(player)) animator->ChangeSpringboardAttackState(true);
    engine::Object& self = GetObject();
    jumpSequence = engine::tween::NewSequence().BindTo(*this);
    // The rise slows towards the top and the fall speeds up, like a thrown body; with the defaults
    // each takes 0.25 seconds.
    jumpSequence.Append(
        engine::tween::LocalMoveY(self, jumpPower, jumpDuration * 0.5f).SetEase(engine::Ease::OutQuad));
    jumpSequence.Append(
        engine::tween::LocalMoveY(self, 0.0f, jumpDuration * 0.5f).SetEase(engine::Ease::InQuad));
    // Inserted at time 0 to run alongside both halves, and only after they are appended, because
    // Duration() must already give the whole jump. -1440 degrees are four full turns, which
    // FullAngle keeps from being shortened to none.
    jumpSequence.Insert(
        0.0f, engine::tween::LocalRotate(self, engine::Vec3(0.0f, -1440.0f, 0.0f), jumpSequence.Duration(),
                                         engine::RotateMode::FullAngle)
                  .SetEase(engine::Ease::Linear));
    jumpSequence.OnComplete([this] {
        GetObject().SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (PlayerAnimator* animator = AnimatorOf(player)) animator->ChangeSpringboardAttackState(false);
    });
}

// The follower stands still while the player slides 1 unit back along its local z and returns to
// 0, so no road distance is lost. Running resumes after 0.25 + 0.25 = 0.5 seconds.
void PlayerMovement::MoveBack() {
    MovementEnabled = false;
    AppCore::TweenExtensions::KillIfActiveOrPlaying(moveBackTweener, false);
    engine::Object& self = GetObject();
    // The handle follows the knock-back into its second half, so that a new hit stops whichever
    // half runs and an old return never sets the player running in the middle of a new one.
    // Both halves are bound to this component, whose handle and ResumeMovement they call.
    moveBackTweener = engine::tween::LocalMoveZ(self, -1.0f, 0.25f).BindTo(*this).OnComplete([this] {
        moveBackTweener =
            engine::tween::LocalMoveZ(GetObject(), 0.0f, 0.25f).BindTo(*this).OnComplete([this] {
                ResumeMovement();
            });
    });
}

}  // namespace Velkar
