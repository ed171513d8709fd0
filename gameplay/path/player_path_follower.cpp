#include "gameplay/path/player_path_follower.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/spline/spline_shape.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::PlayerPathFollower) {
    type.Field<&PlayerPathFollower::nextConnectedPathFollower>().Field<&PlayerPathFollower::target>();
}

float PlayerPathFollower::Lenght() const {
    const engine::SplineShape* shape = target.Get();
    return shape ? shape->Length() : 0.0f;
}

void PlayerPathFollower::SetDistance(float distance) {
    distance_ = distance;
    SetPosFomDist(distance);
}

void PlayerPathFollower::SetPosFomDist(float distance) {
    const engine::SplineShape* shape = target.Get();
    if (!shape) return;
    const float length = shape->Length();
    // A road without length has only its start to stand on.
    const float t = length > 0.0f ? std::clamp(distance / length, 0.0f, 1.0f) : 0.0f;
    const engine::Vec3 here = shape->PointAt(t);
    // A fixed 0.01 length units ahead; at the end this lies on the straight continuation.
    const float lookAheadLength = shape->Length();
    const engine::Vec3 ahead = shape->PointAt(lookAheadLength > 0.0f ? t + 0.01f / lookAheadLength : t);
    const engine::Vec3 along = ahead - here;
    engine::Object& self = GetObject();
    if (glm::dot(along, along) > 0.0f) self.SetLocalRotation(engine::LookRotation(along, engine::kUp));
    self.SetPosition(shape->GetObject().TransformPoint(here));
}

}  // namespace Velkar
