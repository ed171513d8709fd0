// engine::Mesh: triangle geometry as an asset, shared by every renderer that draws it.
//
// Space and winding: positions are in the owner's local space (Y up, +Z forward, +X right);
// a triangle's front face winds clockwise seen from the front, so cross(b - a, c - a) points
// out of the front face. Each submesh is a range of indices drawn with one material slot.
//
// Assets by path: "primitives/Box", "primitives/Sphere", "primitives/Capsule",
// "primitives/Cylinder", "primitives/Cone", "primitives/Plane", "primitives/Gem" and the other
// shapes of MeshPrimitives::ByName are built in;
// any other path reads content/PATH.json, which names a primitive with its sizes
//   {"primitive": "Box", "size": [1, 2, 1]}
// or lists the geometry itself
//   {"positions": [x, y, z, ...], "normals": [...], "uvs": [u, v, ...], "indices": [...],
//    "submeshes": [[firstIndex, indexCount], ...]}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {

struct SubMesh {
    int firstIndex = 0;
    int indexCount = 0;
};

// Up to four bones per vertex; weights sum to 1.
struct BoneWeights {
    glm::ivec4 bones{0};
    Vec4 weights{1.0f, 0.0f, 0.0f, 0.0f};
};

class Mesh final : public Asset {
public:
    Mesh() = default;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position; empty means "compute flat normals"
    std::vector<Vec2> uvs;      // one per position or empty
    std::vector<Color> colors;  // per-vertex tint, one per position or empty (white)
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> submeshes;  // empty means one submesh of every index
    // Skinning: one entry per position, and the inverse bind pose of each bone.
    std::vector<BoneWeights> boneWeights;
    std::vector<Mat4> bindPoses;

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    int SubMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    bool IsSkinned() const { return !boneWeights.empty() && !bindPoses.empty(); }

    // Axis-aligned bounds of the positions, in local space.
    Vec3 BoundsMin() const { return boundsMin_; }
    Vec3 BoundsMax() const { return boundsMax_; }

    // Call after changing the geometry: recomputes bounds (and normals if missing) and bumps
    // the version, so GPU copies are refreshed. Throws std::invalid_argument on indices out
    // of range or arrays of mismatched lengths.
    void Finish();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Counts every Finish, for caches of derived data.
    unsigned Version() const { return version_; }

    // Appends `other` with its vertices moved by `transform`, as a new submesh.
    void Append(const Mesh& other, const Mat4& transform);

private:
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
    unsigned version_ = 0;
};

}  // namespace engine
