// The procedural shapes the game is built from. Every shape is centred on its origin unless
// said otherwise, with outward normals and uvs; sizes in metres.
#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

class MeshPrimitives {
public:
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y; `height` includes the two caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int capRings = 8);
    // Along Y, closed at both ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Base at y = 0, tip at y = height.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // In the XZ plane, facing up.
    static std::shared_ptr<Mesh> Plane(const Vec2& size = Vec2(1.0f), int subdivisions = 1);
    // An octahedron stretched along Y with flat facets: the crystal's cut.
    static std::shared_ptr<Mesh> Gem(float radius = 0.5f, float height = 1.0f);

    // By name ("Box", "Sphere", ...) with default sizes; null when the name is unknown.
    static std::shared_ptr<Mesh> ByName(const std::string& name);
};

}  // namespace engine
