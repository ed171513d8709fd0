// Bullet shapes from the colliders' descriptions, at their objects' world scale.
#include <algorithm>

#include "engine/core/float_bits.h"
#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_impl.h"

namespace engine {

using physics_detail::ToBt;

// Refreshes the values the proxy keeps from its collider, then makes the shape. False leaves the
// proxy without a shape, which happens only for a mesh that is empty or invalid.
bool PhysicsWorld::Impl::BuildShape(ColliderProxy& proxy) {
    Collider::Shape shape = proxy.collider->Describe();
    proxy.builtScale = proxy.Owner().LossyScale();
    Vec3 scale = glm::abs(proxy.builtScale);
    proxy.trigger = proxy.collider->IsTrigger();
    proxy.layer = std::clamp(proxy.collider->Layer(), 0, kLayerCount - 1);
    proxy.mesh = shape.kind == Collider::ShapeKind::Mesh;
    // The shape goes before meshData, because a mesh shape points into the arrays that meshData
    // owns.
    proxy.shape.reset();
    proxy.meshData.reset();
    constexpr float kSmallest = 1e-4f;
    switch (shape.kind) {
        case Collider::ShapeKind::Box: {
            // A flat box keeps a little thickness: half extents (1, 0, 1) at scale 2 become (2,
            // 0.0001, 2).
            const Vec3 half = glm::max(shape.halfExtents * scale, Vec3(kSmallest));
            proxy.shape = SharedShape(0, half, [&] { return new btBoxShape(ToBt(half)); });
            break;
        }
        case Collider::ShapeKind::Sphere: {
            // A sphere cannot stretch, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            const float radius = std::max(shape.radius * std::max({scale.x, scale.y, scale.z}), kSmallest);
            proxy.shape = SharedShape(1, Vec3(radius, 0.0f, 0.0f), [&] { return new btSphereShape(radius); });
            break;
        }
        case Collider::ShapeKind::Capsule: {
            int axis = shape.axis;
            // The two axes other than the capsule's own: for axis 1 these are 2 and 0.
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::max(shape.radius * across, kSmallest);
            float height = std::max(shape.height * scale[axis], 2.0f * radius);
            // Bullet measures a capsule between the centres of its caps. Radius 0.5 and height 2
            // along Y at scale (1, 3, 1) give height 6 and 5 between the centres.
            float between = height - 2.0f * radius;
            // Kinds 2 to 4 keep capsules of equal size but different axes apart in the shared
            // table.
            proxy.shape = SharedShape(2 + axis, Vec3(radius, between, 0.0f), [&]() -> btCollisionShape* {
                if (axis == 0) return new btCapsuleShapeX(radius, between);
                if (axis == 2) return new btCapsuleShapeZ(radius, between);
                return new btCapsuleShape(radius, between);
            });
            break;
        }
        case Collider::ShapeKind::Mesh:
            // The mesh gets the signed scale, so a mirrored object mirrors its vertices.
            return BuildMesh(proxy, shape, proxy.builtScale);
    }
    return true;
}

// Returns the living shape of this kind and size, or makes one. The table holds weak references,
// so a shape dies with its last user; as several colliders may use it, it must not be altered for
// one of them.
std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::SharedShape(
    int kind, Vec3 size, const std::function<btCollisionShape*()>& make) {
    const ShapeKey key = {static_cast<std::uint32_t>(kind), FloatBits(size.x), FloatBits(size.y),
                          FloatBits(size.z)};
    std::weak_ptr<btCollisionShape>& entry = sharedShapes[key];
    if (std::shared_ptr<btCollisionShape> shape = entry.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape(make());
    entry = shape;
    // Volumes of ever new sizes (an object scaled over time) leave entries behind: sweep them
    // once the table has doubled since the last sweep.
    if (sharedShapes.size() > 2 * sharedShapesSwept + 64) {
        // If the last sweep left 100 entries, the next comes at 265. The new entry survives
        // because `shape` still holds it.
        std::erase_if(sharedShapes, [](const auto& item) { return item.second.expired(); });
        sharedShapesSwept = sharedShapes.size();
    }
    return shape;
}

// Checks the triangles, then builds a mesh shape over the proxy's own copy of them, with the scale
// already applied to the vertices.
bool PhysicsWorld::Impl::BuildMesh(ColliderProxy& proxy, const Collider::Shape& shape, const Vec3& scale) {
    const std::vector<Vec3>& vertices = *shape.vertices;
    const std::vector<int>& indices = *shape.indices;
    const std::string where = proxy.Owner().Path();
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
    // Bullet follows the indices without checking them, so a single bad one rejects the whole
    // mesh.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            log::Error("MeshCollider on '{}': index {} at {} is outside the {} vertices", where, indices[i],
                       i, vertices.size());
            return false;
        }
    }
    auto mesh = std::make_unique<ColliderProxy::MeshData>();
    mesh->vertices.reserve(vertices.size());
    for (const Vec3& vertex : vertices)
        mesh->vertices.push_back(ToBt(vertex * scale));
    mesh->indices = indices;
    // Bullet keeps these pointers instead of copying the data, so the vectors must not change size
    // while the shape lives. The strides are in bytes: three ints per triangle, one btVector3 per
    // vertex.
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->vertices.size()), mesh->vertices[0].m_floats,
        static_cast<int>(sizeof(btVector3)));
    proxy.shape = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
    // Moving the owner leaves the MeshData where it is, so the shape's pointer into it stays
    // valid.
    proxy.meshData = std::move(mesh);
    return true;
}

}  // namespace engine
