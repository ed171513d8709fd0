/*
 * Puts the shadow under its parent at the grandparent's height every frame, scaled from the size
 * stored at creation.
 */
#include "gameplay/player/ground_shadow.h"

#include <algorithm>

#include "engine/core/object.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::GroundShadow) {
    type.Field<&GroundShadow::lift>()
        .Field<&GroundShadow::shrinkPerMetre>()
        .Field<&GroundShadow::minimumScale>();
}

void GroundShadow::OnCreate() {
    restScale_ = GetObject().LocalScale();
}

void GroundShadow::OnAfterFrame() {
    engine::Object* carrier = GetObject().Parent();
    engine::Object* surface = carrier ? carrier->Parent() : nullptr;
    if (!surface) return;
    const engine::Vec3 above = carrier->Position();
    const float groundY = surface->Position().y;
    const float height = std::max(0.0f, above.y - groundY);
    GetObject().SetPosition({above.x, groundY + lift, above.z});
    // With the defaults, 2 metres up leaves 1 - 0.3 = 0.7 of the resting width and depth; from 4
    // metres on it stays at 0.4.
    const float share = std::clamp(1.0f - height * shrinkPerMetre, minimumScale, 1.0f);
    GetObject().SetLocalScale({restScale_.x * share, restScale_.y, restScale_.z * share});
}

}  // namespace Velkar
