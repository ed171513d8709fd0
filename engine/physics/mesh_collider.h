// engine::MeshCollider: a static triangle surface (road surfaces) from a vertex list in its
// object's local frame and three vertex indices per triangle. It never becomes part of a
// rigid body's shape: it follows its object's transform. An empty or broken list keeps the
// collider out of the world with an error naming the object.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
    VELKAR_REFLECTED(MeshCollider);
    VELKAR_REFLECTED_BASE(Collider);

public:
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    Shape Describe() const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
