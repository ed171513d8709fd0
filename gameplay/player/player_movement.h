// Carries the player along the chain of roads: forward at a fixed speed on the current road's
// follower, sideways by dragging, a landing jump onto each next road, and the springboard jump
// and knock-back the track asks for.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"

namespace AppCore {
class IMouseData;
}

namespace Velkar {

class Player;
class PlayerPathFollower;

class PlayerMovement : public engine::Component {
    VELKAR_REFLECTED(PlayerMovement);

public:
    engine::Event<> OnRoadsEnded;

    // Forward movement and steering run only while this is on.
    bool MovementEnabled = false;
    float forwardSpeed = 10.0f;  // road units per second of game time
    float horizontalSpeed = 5.0f;
    float maxHorizontalOffset = 1.7f;
    float jumpPower = 3.0f;
    float jumpDuration = 0.5f;  // seconds, half up and half down

    void StartMove();
    void Jump();
    void MoveBack();

    // The follower of the road the player is on.
    PlayerPathFollower* CurrentPathFollow() const { return currentPathFollow.Get(); }
    // Steering is allowed until the first road is finished.
    bool ControlEnabled() const { return controlEnabled; }

    void OnCreate() override;
    void OnSceneStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void StopMove();
    void Moving(const AppCore::IMouseData& mouseData);
    void MoveForward();
    void MoveHorizontal(float delta);
    void CheckForCompleteRoad();
    void ChangePath(PlayerPathFollower* newPlayerPathFollow);
    // The end of a landing jump or a knock-back: the run goes on, unless the player died in it.
    void ResumeMovement();

    engine::Ref<PlayerPathFollower> currentPathFollow;
    engine::Ref<Velkar::Player> player;
    engine::Tween moveBackTweener;  // the running half of the knock-back
    engine::Sequence jumpSequence;
    bool controlEnabled = true;
};

}  // namespace Velkar
