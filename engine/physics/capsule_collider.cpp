/*
 * Keeps radius, height and axis as they were set and rebuilds the volume after a change. Describe
 * alone brings them into range, so the getters may return values that the shape does not use.
 */
#include "engine/physics/capsule_collider.h"
#include "engine/core/misuse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

VELKAR_REFLECT(engine::CapsuleCollider) {
    type.Field<&CapsuleCollider::radius_>()
        .Field<&CapsuleCollider::height_>()
        .Field<&CapsuleCollider::direction_>();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Rebuild();
}

void CapsuleCollider::SetDirection(int axis) {
    VELKAR_MISUSE_IF(axis < 0 || axis > 2,
                     "CapsuleCollider::SetDirection: direction {} on '{}' is not 0 (X), 1 (Y) or 2 (Z)", axis,
                     GetObject().Path());
    direction_ = axis;
    Rebuild();
}

Collider::Shape CapsuleCollider::Describe() const {
    Shape shape;
    shape.kind = ShapeKind::Capsule;
    shape.radius = std::fabs(radius_);
    // Radius 0.5 with height 0.6 gives height 1, a plain sphere.
    shape.height = std::max(std::fabs(height_), 2.0f * shape.radius);
    // Reflection can fill direction_ without passing SetDirection's check.
    shape.axis = std::clamp(direction_, 0, 2);
    return shape;
}

}  // namespace engine
