// Stands on one road of a layout at a distance along it, facing along the road. The player
// rides it as a child; followers chain to the next road's.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class SplineShape;
}

namespace Velkar {

class PlayerPathFollower : public engine::Component {
    VELKAR_REFLECTED(PlayerPathFollower);

public:
    engine::Ref<PlayerPathFollower> nextConnectedPathFollower;
    // The road's curve (curve 0 of the shape).
    engine::Ref<engine::SplineShape> target;

    // Road length units from the road's start; not clamped, so it can pass the road's end.
    float Distance() const { return distance_; }
    // The length of the road, asked from the shape on every read.
    float Lenght() const;
    PlayerPathFollower* NextConnectedPathFollower() const { return nextConnectedPathFollower.Get(); }
    bool HasRoad() const { return static_cast<bool>(target); }

    void SetDistance(float distance);

private:
    void SetPosFomDist(float distance);

    float distance_ = 0.0f;
};

}  // namespace Velkar
