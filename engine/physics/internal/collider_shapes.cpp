// Bullet shapes from the colliders' descriptions, at their objects' world scale.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_impl.h"

namespace engine {

using physics_detail::ToBt;

bool PhysicsWorld::Impl::BuildShape(ColliderProxy& proxy) {
    Collider::Shape shape = proxy.collider->Describe();
    proxy.builtScale = proxy.object->LossyScale();
    Vec3 scale = glm::abs(proxy.builtScale);
    proxy.center = proxy.collider->Center();
    proxy.trigger = proxy.collider->IsTrigger();
    proxy.layer = std::clamp(proxy.collider->Layer(), 0, kLayerCount - 1);
    proxy.mesh = shape.kind == Collider::ShapeKind::Mesh;
    proxy.shape.reset();
    proxy.meshArray.reset();
    constexpr float kSmallest = 1e-4f;
    switch (shape.kind) {
        case Collider::ShapeKind::Box:
            proxy.shape =
                std::make_unique<btBoxShape>(ToBt(glm::max(shape.halfExtents * scale, Vec3(kSmallest))));
            break;
        case Collider::ShapeKind::Sphere: {
            float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
            proxy.shape = std::make_unique<btSphereShape>(std::max(radius, kSmallest));
            break;
        }
        case Collider::ShapeKind::Capsule: {
            int axis = shape.axis;
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::max(shape.radius * across, kSmallest);
            float height = std::max(shape.height * scale[axis], 2.0f * radius);
            float between = height - 2.0f * radius;
            if (axis == 0) {
                proxy.shape = std::make_unique<btCapsuleShapeX>(radius, between);
            } else if (axis == 2) {
                proxy.shape = std::make_unique<btCapsuleShapeZ>(radius, between);
            } else {
                proxy.shape = std::make_unique<btCapsuleShape>(radius, between);
            }
            break;
        }
        case Collider::ShapeKind::Mesh:
            return BuildMesh(proxy, shape, proxy.builtScale);
    }
    return true;
}

bool PhysicsWorld::Impl::BuildMesh(ColliderProxy& proxy, const Collider::Shape& shape, const Vec3& scale) {
    const std::vector<Vec3>& vertices = *shape.vertices;
    const std::vector<int>& indices = *shape.indices;
    const std::string where = proxy.object->Path();
    // No mesh yet (it is usually given after the component is added): nothing to report.
    if (vertices.empty() && indices.empty()) return false;
    if (vertices.empty() || indices.empty()) {
        log::Error("MeshCollider on '{}' has no triangles; it takes no part in contacts", where);
        return false;
    }
    if (indices.size() % 3 != 0) {
        log::Error("MeshCollider on '{}': {} indices are not whole triangles (three per triangle)", where,
                   indices.size());
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            log::Error("MeshCollider on '{}': index {} at {} is outside the {} vertices", where, indices[i],
                       i, vertices.size());
            return false;
        }
    }
    proxy.meshVertices.clear();
    proxy.meshVertices.reserve(vertices.size());
    for (const Vec3& vertex : vertices)
        proxy.meshVertices.push_back(ToBt(vertex * scale));
    proxy.meshIndices = indices;
    proxy.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(proxy.meshIndices.size() / 3), proxy.meshIndices.data(),
        3 * static_cast<int>(sizeof(int)), static_cast<int>(proxy.meshVertices.size()),
        proxy.meshVertices[0].m_floats, static_cast<int>(sizeof(btVector3)));
    proxy.shape = std::make_unique<btBvhTriangleMeshShape>(proxy.meshArray.get(), true);
    return true;
}

}  // namespace engine
