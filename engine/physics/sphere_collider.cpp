/*
 * Describes a sphere to the physics and rebuilds it when its radius changes.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace engine {

VELKAR_REFLECT(engine::SphereCollider) {
    type.Field<&SphereCollider::radius_>();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

Collider::Shape SphereCollider::Describe() const {
    Shape shape;
    shape.kind = ShapeKind::Sphere;
    // A negative radius counts by its size: -0.5 gives 0.5.
    shape.radius = std::fabs(radius_);
    return shape;
}

}  // namespace engine
