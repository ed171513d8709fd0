// The soft shadow under a character that leaves the ground: it stays on the surface its
// carrier moves on (the carrier's parent, the road follower for the player) while the carrier
// jumps or spins above it, and shrinks with the height, so a jump reads as height instead of
// the whole figure and its shadow floating up together. Sits on a child of the carrier.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Velkar {

class GroundShadow final : public engine::Component {
    VELKAR_REFLECTED(GroundShadow);

public:
    float lift = 0.03f;            // metres above the surface, clear of its triangles
    float shrinkPerMetre = 0.15f;  // share of the size lost per metre of height
    float minimumScale = 0.4f;     // the share left however high the carrier flies

    void OnCreate() override;
    void OnAfterFrame() override;

private:
    engine::Vec3 restScale_{1.0f};
};

}  // namespace Velkar
