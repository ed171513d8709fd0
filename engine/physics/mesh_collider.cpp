/*
 * Stores a triangle mesh and hands it to the collider base as a shape.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

VELKAR_REFLECT(engine::MeshCollider) {
    type.Field<&MeshCollider::vertices_>().Field<&MeshCollider::indices_>();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Rebuild();
}

Collider::Shape MeshCollider::Describe() const {
    Shape shape;
    shape.kind = ShapeKind::Mesh;
    // Pointers to the members, not copies: the shape must not outlive this collider.
    shape.vertices = &vertices_;
    shape.indices = &indices_;
    return shape;
}

}  // namespace engine
