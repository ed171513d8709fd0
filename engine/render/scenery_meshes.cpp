/*
 * Builds small props by baking primitives into single meshes. Each shape function lists parts (a
 * mesh, a transform and a colour), and Assemble turns every usable triangle into three vertices of
 * its own with the face's normal. Round parts go through Rough first, so their jitter acts around
 * the primitive's own origin before the part is scaled and placed. The jitter depends on position
 * and salt alone, so a shape comes out the same on each call.
 */
#include "engine/render/scenery_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

#include "engine/render/mesh_primitives.h"

namespace engine {
namespace {

constexpr Color kBark{0.45f, 0.3f, 0.18f, 1.0f};
constexpr Color kLeaves{0.36f, 0.7f, 0.25f, 1.0f};
constexpr Color kLeavesLight{0.55f, 0.8f, 0.3f, 1.0f};
constexpr Color kNeedles{0.18f, 0.5f, 0.3f, 1.0f};
constexpr Color kStone{0.6f, 0.6f, 0.62f, 1.0f};
constexpr Color kWood{0.72f, 0.55f, 0.35f, 1.0f};

// A fixed pseudo-random offset in [-1, 1] for a position: rough shapes look the same on every
// machine and in every run, and a vertex shared by two triangles moves the same way.
float Jitter(const Vec3& p, unsigned salt) {
    // Rounding to thousandths (0.1234 becomes 123) lets vertices that differ only by float error,
    // as along a sphere's seam, normally get the same offset.
    const auto q = [](float v) { return static_cast<std::int32_t>(std::lround(v * 1000.0f)); };
    // The arithmetic is unsigned on purpose: the products wrap, which is well defined, where
    // signed overflow would not be. Negative coordinates simply become large values.
    std::uint32_t h = static_cast<std::uint32_t>(q(p.x)) * 73856093u ^
                      static_cast<std::uint32_t>(q(p.y)) * 19349663u ^
                      static_cast<std::uint32_t>(q(p.z)) * 83492791u ^ salt * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits give 0..65535, so 0 maps to -1 and 65535 to 1.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// Moves every vertex of `mesh` along its normal by up to `amount` of its distance from the
// centre, for shapes that should look hand-cut rather than turned.
void Roughen(Mesh& mesh, float amount, unsigned salt) {
    // Scales about the mesh's origin, so an `amount` of 0.12 keeps each factor within 0.88..1.12.
    // Normals are left stale here; Assemble derives new ones from the faces.
    for (Vec3& p : mesh.positions)
        p *= 1.0f + amount * Jitter(p, salt);
}

// One part of a shape: the primitive moved into place and coloured.
struct Part {
    std::shared_ptr<Mesh> mesh;
    Mat4 transform;
    Color color;
};

Mat4 At(const Vec3& position, const Vec3& scale = Vec3(1.0f)) {
    // The scale applies to the part first and the translation after it, so `position` is not
    // scaled.
    return glm::scale(glm::translate(Mat4(1.0f), position), scale);
}

// Joins the parts into one flat-shaded, vertex-coloured mesh of one submesh.
std::shared_ptr<Mesh> Assemble(const std::vector<Part>& parts) {
    auto mesh = std::make_shared<Mesh>();
    for (const Part& part : parts) {
        const Mesh& from = *part.mesh;
        // Testing `i + 2` keeps an empty index list or an incomplete last triangle from being read
        // past its end.
        for (std::size_t i = 0; i + 2 < from.indices.size(); i += 3) {
            Vec3 corners[3];
            for (int k = 0; k < 3; ++k)
                corners[k] = Vec3(part.transform *
                                  Vec4(from.positions[from.indices[i + static_cast<std::size_t>(k)]], 1.0f));
            // Taken from the corners after the transform, so a non-uniform scale needs no separate
            // normal matrix.
            const Vec3 face = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
            // A sliver has a cross product near zero, and normalizing that would give NaN normals.
            if (glm::dot(face, face) < 1e-12f) continue;
            const Vec3 normal = glm::normalize(face);
            for (const Vec3& corner : corners) {
                // The index must be read before the position is pushed, while the size still
                // equals the new vertex's index.
                mesh->indices.push_back(static_cast<std::uint32_t>(mesh->positions.size()));
                mesh->positions.push_back(corner);
                mesh->normals.push_back(normal);
                mesh->uvs.emplace_back(0.0f);
                mesh->colors.push_back(part.color);
            }
        }
    }
    mesh->Finish();
    return mesh;
}

// Changes the given mesh in place and returns the same pointer, so pass one that nothing else
// uses.
std::shared_ptr<Mesh> Rough(std::shared_ptr<Mesh> mesh, float amount, unsigned salt) {
    Roughen(*mesh, amount, salt);
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> SceneryMeshes::Tree() {
    // The light ball tops out near 2.15 + 0.45 = 2.6 before jitter. The main crown reaches down to
    // about 1.65 - 0.75 * 0.9 = 0.975, below the trunk's top at 1.1, so no gap shows.
    return Assemble({
        {MeshPrimitives::Cylinder(0.12f, 1.1f, 6), At({0, 0.55f, 0}), kBark},
        {Rough(MeshPrimitives::Sphere(0.75f, 8, 5), 0.12f, 1), At({0, 1.65f, 0}, {1, 0.9f, 1}), kLeaves},
        {Rough(MeshPrimitives::Sphere(0.45f, 7, 4), 0.12f, 2), At({0.35f, 2.15f, 0.1f}), kLeavesLight},
    });
}

std::shared_ptr<Mesh> SceneryMeshes::Pine() {
    return Assemble({
        {MeshPrimitives::Cylinder(0.1f, 0.8f, 6), At({0, 0.4f, 0}), kBark},
        {MeshPrimitives::Cone(0.75f, 1.1f, 7), At({0, 0.6f, 0}), kNeedles},
        {MeshPrimitives::Cone(0.58f, 1.0f, 7), At({0, 1.3f, 0}), kNeedles},
        {MeshPrimitives::Cone(0.4f, 0.95f, 7), At({0, 2.0f, 0}), kNeedles},
    });
}

std::shared_ptr<Mesh> SceneryMeshes::Bush() {
    return Assemble({
        {Rough(MeshPrimitives::Sphere(0.4f, 7, 4), 0.1f, 3), At({-0.22f, 0.36f, 0}), kLeaves},
        {Rough(MeshPrimitives::Sphere(0.45f, 7, 4), 0.1f, 4), At({0.15f, 0.44f, 0.05f}), kLeavesLight},
        {Rough(MeshPrimitives::Sphere(0.32f, 6, 4), 0.1f, 5), At({0.05f, 0.3f, -0.25f}), kLeaves},
    });
}

std::shared_ptr<Mesh> SceneryMeshes::Rock() {
    // Half the height is 0.5 * 0.6 = 0.3 but the centre sits at 0.28, which sinks the base
    // slightly into the ground.
    return Assemble({
        {Rough(MeshPrimitives::Sphere(0.5f, 7, 4), 0.22f, 6), At({0, 0.28f, 0}, {1.0f, 0.6f, 0.8f}), kStone},
    });
}

std::shared_ptr<Mesh> SceneryMeshes::Fence() {
    // Both meshes are used twice, which works because Assemble only reads them. The posts' outer
    // faces lie at 0.95 + 0.05 = 1.0, flush with the ends of the 2 m rails.
    const auto post = MeshPrimitives::Box({0.1f, 0.8f, 0.1f});
    const auto rail = MeshPrimitives::Box({2.0f, 0.08f, 0.05f});
    return Assemble({
        {post, At({-0.95f, 0.4f, 0}), kWood},
        {post, At({0.95f, 0.4f, 0}), kWood},
        {rail, At({0, 0.55f, 0}), kWood},
        {rail, At({0, 0.3f, 0}), kWood},
    });
}

std::shared_ptr<Mesh> SceneryMeshes::ByName(const std::string& name) {
    // Names match exactly, including case. Each call builds a new mesh, so keep the result if many
    // objects are to share it.
    if (name == "Tree") return Tree();
    if (name == "Pine") return Pine();
    if (name == "Bush") return Bush();
    if (name == "Rock") return Rock();
    if (name == "Fence") return Fence();
    return nullptr;
}

}  // namespace engine
