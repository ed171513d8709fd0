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
    // A box with rounded edges and corners filling the unit box, narrowing toward its bottom
    // by `taper` (0: straight sides; 0.25: the bottom a quarter narrower than the top). Scaled
    // to a body part's size it keeps a soft, toy-like silhouette where a box shows corners.
    static std::shared_ptr<Mesh> RoundedBox(float taper = 0.0f, int segments = 12, int rings = 8);
    // A flat disc of diameter 1 facing up, its vertex alpha falling from 1 at the centre to 0
    // at the rim: the soft shadow laid on the ground under a character or an object.
    static std::shared_ptr<Mesh> BlobShadow(int segments = 20);

    // By name ("Box", "Sphere", ..., "RoundedBox", "Torso" (tapered), "Ball" (a sphere of
    // diameter 1 with few facets, for heads), "BlobShadow", and the
    // scenery shapes) with default sizes; null when the name is unknown.
    static std::shared_ptr<Mesh> ByName(const std::string& name);
};

}  // namespace engine
