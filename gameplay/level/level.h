// The root component of every level layout template: where the road chain starts and where the
// final jump lands.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace Velkar {

class PlayerPathFollower;

class Level : public engine::Component {
    VELKAR_REFLECTED(Level);

public:
    // Follower of the layout's first road (the main road).
    engine::Ref<PlayerPathFollower> startPlayerPathFollower;
    // The spot the player's final jump ends on.
    engine::Ref<engine::Object> finalPoint;

    PlayerPathFollower* StartPlayerPathFollower() const;
    engine::Object* FinalPoint() const { return finalPoint.Get(); }
};

}  // namespace Velkar
