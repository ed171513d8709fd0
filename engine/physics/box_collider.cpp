/*
 * Stores edge lengths as given and describes them as half extents: size (2, -4, 1) becomes (1, 2,
 * 0.5).
 */
#include "engine/physics/box_collider.h"

namespace engine {

VELKAR_REFLECT(engine::BoxCollider) {
    type.Field<&BoxCollider::size_>();
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    Rebuild();
}

Collider::Shape BoxCollider::Describe() const {
    Shape shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = glm::abs(size_) * 0.5f;
    return shape;
}

}  // namespace engine
