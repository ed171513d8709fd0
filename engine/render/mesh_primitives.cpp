/*
 * Builds the built-in shapes as indexed triangle meshes. Each shape feeds positions, outward
 * normals and uvs to a Builder, then joins the returned indices through Triangle, Quad or Grid,
 * where the winding is settled from the normals; Finish then validates the mesh and computes its
 * bounds. Vertices are duplicated where normals or uvs must differ, as at hard edges and texture
 * seams. RoundedBox and BlobShadow go on editing the finished mesh and so finish it a second time.
 * ByName maps asset names to shapes and hands unknown names to the scenery meshes.
 */
#include "engine/render/mesh_primitives.h"

#include <cmath>

#include "engine/render/scenery_meshes.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and winds each triangle so that its front face is on the side its vertex
// normals point to (outward for every shape here); degenerate triangles at poles are dropped.
class Builder {
public:
    Builder() : mesh_(std::make_shared<Mesh>()) {}

    // Returns the new vertex's index, for use in Triangle and Quad. The normal need not be unit
    // length but must not be zero, since it is normalised here and later decides the winding.
    std::uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
        mesh_->positions.push_back(position);
        mesh_->normals.push_back(glm::normalize(normal));
        mesh_->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh_->positions.size() - 1);
    }

    // Callers may pass the corners in either order: if the cross product points against the summed
    // normals, two corners are swapped. The vertices must therefore be added with their final
    // normals first.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh_->positions;
        const auto& n = mesh_->normals;
        Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        // Compares the squared length, so the cut is a cross product of about 1e-7, an area of
        // about 5e-8. Very small shapes can lose real triangles to it.
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // a-b-c-d around the quad
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Rows of `columns + 1` vertices each, joined row to row.
    void Grid(std::uint32_t first, int rows, int columns) {
        // `rows` counts rows of vertices, while `columns` counts cells. With 24 columns the stride
        // is 25, so the cell at row 1, column 2 starts at first + 27 and joins vertices 27, 28, 53
        // and 52 past first.
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::uint32_t a =
                    first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
        }
    }

    std::uint32_t Count() const { return static_cast<std::uint32_t>(mesh_->positions.size()); }

    // The builder keeps pointing at the returned mesh, so nothing more should be added through it
    // afterwards.
    std::shared_ptr<Mesh> Finish() {
        mesh_->Finish();
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

// A flat disc at height y facing `up` (+1) or down (-1).
void Disc(Builder& builder, float radius, float y, float facing, int segments) {
    // The disc has its own vertices, rim included, so that its flat normal does not blend with the
    // side it closes.
    const Vec3 normal(0.0f, facing, 0.0f);
    std::uint32_t centre = builder.Vertex(Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f));
    std::uint32_t first = builder.Count();
    for (int s = 0; s <= segments; ++s) {
        float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float x = std::cos(angle), z = std::sin(angle);
        builder.Vertex(Vec3(x * radius, y, z * radius), normal, Vec2(0.5f + 0.5f * x, 0.5f + 0.5f * z));
    }
    for (int s = 0; s < segments; ++s)
        builder.Triangle(centre, first + static_cast<std::uint32_t>(s),
                         first + static_cast<std::uint32_t>(s + 1));
}

// Latitude rows (angle from the top pole, and a vertical offset) swept around Y.
void Revolve(Builder& builder, float radius, const std::vector<std::pair<float, float>>& rows, int segments,
             float vSpan) {
    // Each row is a ring of unit-sphere normals; the position is the normal times the radius,
    // moved up or down by the row's offset. The offset leaves the normal alone, which lets a
    // capsule pull its two halves apart.
    std::uint32_t first = builder.Count();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto [latitude, offset] = rows[r];
        float ringRadius = std::sin(latitude);
        float y = std::cos(latitude);
        // One vertex more than there are segments: the first and last share a position but have u
        // = 0 and u = 1, so the texture does not run backwards across the last cell.
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 normal(ringRadius * std::cos(angle), y, ringRadius * std::sin(angle));
            Vec3 position = normal * radius + Vec3(0.0f, offset, 0.0f);
            // Equals 0.5 + y / vSpan, with vSpan the full height of the shape. For a sphere of
            // radius 0.5 and span 1, the top at y = 0.5 gets v = 1 and the bottom gets 0.
            float v = 1.0f - (0.5f - position.y / vSpan);
            builder.Vertex(position, normal, Vec2(static_cast<float>(s) / static_cast<float>(segments), v));
        }
    }
    builder.Grid(first, static_cast<int>(rows.size()), segments);
}

}  // namespace

// Four vertices for each face, 24 in all, so that each face keeps its flat normal and the full 0
// to 1 uv square.
std::shared_ptr<Mesh> MeshPrimitives::Box(const Vec3& size) {
    Builder builder;
    const Vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        const Vec3 n = face[0], u = face[1], v = face[2];
        std::uint32_t corners[4];
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // The normal and the signed axes add up to a corner of the cube from -1 to 1, which
            // the half size then scales. For size (1, 2, 1), the first corner of the +X face is
            // (1, -1, -1) times (0.5, 1, 0.5), giving (0.5, -1, -0.5).
            Vec3 p = (n + u * su[i] + v * sv[i]) * h;
            corners[i] = builder.Vertex(p, n, Vec2(0.5f + 0.5f * su[i], 0.5f + 0.5f * sv[i]));
        }
        builder.Quad(corners[0], corners[1], corners[2], corners[3]);
    }
    return builder.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments, int rings) {
    Builder builder;
    std::vector<std::pair<float, float>> rows;
    // Both poles get a row, hence rings + 1 rows. A pole row is many vertices at practically one
    // point, and Triangle drops the empty halves of the cells there.
    for (int r = 0; r <= rings; ++r)
        rows.emplace_back(kPi * static_cast<float>(r) / static_cast<float>(rings), 0.0f);
    Revolve(builder, radius, rows, segments, 2.0f * radius);
    return builder.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Capsule(float radius, float height, int segments, int capRings) {
    Builder builder;
    // Half the length of the straight part. Height 2 with radius 0.5 gives 0.5; a height below the
    // diameter is clamped to 0 and the result is a plain sphere.
    const float half = std::fmax(0.0f, height * 0.5f - radius);
    std::vector<std::pair<float, float>> rows;
    for (int r = 0; r <= capRings; ++r)
        rows.emplace_back(0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings), half);
    // The equator appears twice, last in the upper half and first here, at offsets +half and
    // -half. The grid cells between those two rows form the straight side; with half = 0 they have
    // no area and are dropped.
    for (int r = 0; r <= capRings; ++r)
        rows.emplace_back(0.5f * kPi * (1.0f + static_cast<float>(r) / static_cast<float>(capRings)), -half);
    Revolve(builder, radius, rows, segments, std::fmax(height, 2.0f * radius));
    return builder.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int segments) {
    Builder builder;
    const float h = height * 0.5f;
    std::uint32_t first = builder.Count();
    // Two rings with horizontal normals make the side. The caps repeat the rim positions with
    // vertical normals, which keeps the edge sharp.
    for (float y : {h, -h}) {
        for (int s = 0; s <= segments; ++s) {
            float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 normal(std::cos(angle), 0.0f, std::sin(angle));
            builder.Vertex(
                normal * radius + Vec3(0.0f, y, 0.0f), normal,
                Vec2(static_cast<float>(s) / static_cast<float>(segments), y > 0.0f ? 1.0f : 0.0f));
        }
    }
    builder.Grid(first, 2, segments);
    Disc(builder, radius, h, 1.0f, segments);
    Disc(builder, radius, -h, -1.0f, segments);
    return builder.Finish();
}

// The base lies at y = 0 and the tip at y = height, unlike the cylinder, which is centred on the
// origin.
std::shared_ptr<Mesh> MeshPrimitives::Cone(float radius, float height, int segments) {
    Builder builder;
    const float slant = std::sqrt(radius * radius + height * height);
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        float am = 0.5f * (a0 + a1);
        auto normalAt = [&](float a) {
            // Perpendicular to the slope: with radius 3 and height 4 the slant is 5, so the normal
            // is 0.8 outward and 0.6 up.
            return Vec3(std::cos(a) * height / slant, radius / slant, std::sin(a) * height / slant);
        };
        float u0 = static_cast<float>(s) / static_cast<float>(segments);
        float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        std::uint32_t b0 = builder.Vertex(Vec3(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius),
                                          normalAt(a0), Vec2(u0, 0));
        std::uint32_t b1 = builder.Vertex(Vec3(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius),
                                          normalAt(a1), Vec2(u1, 0));
        // No single normal suits the tip, so each segment has its own tip vertex with the normal
        // and u of the segment's middle.
        std::uint32_t tip = builder.Vertex(Vec3(0.0f, height, 0.0f), normalAt(am), Vec2(0.5f * (u0 + u1), 1));
        builder.Triangle(b0, b1, tip);
    }
    Disc(builder, radius, 0.0f, -1.0f, segments);
    return builder.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(const Vec2& size, int subdivisions) {
    Builder builder;
    // Keeps the divisions below from dividing by zero when a caller passes 0 or less. With n = 2
    // the plane has 9 vertices and 8 triangles.
    const int n = subdivisions < 1 ? 1 : subdivisions;
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            float u = static_cast<float>(column) / static_cast<float>(n);
            float v = static_cast<float>(row) / static_cast<float>(n);
            // size.y runs along Z, as the plane lies flat facing up.
            builder.Vertex(Vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y), kUp, Vec2(u, v));
        }
    }
    builder.Grid(0, n + 1, n);
    return builder.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Gem(float radius, float height) {
    Builder builder;
    const Vec3 top(0.0f, height * 0.5f, 0.0f);
    const Vec3 bottom(0.0f, -height * 0.5f, 0.0f);
    const Vec3 ring[4] = {{radius, 0, 0}, {0, 0, radius}, {-radius, 0, 0}, {0, 0, -radius}};
    for (int i = 0; i < 4; ++i) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[(i + 1) % 4];
        for (const Vec3& pole : {top, bottom}) {
            // Flat facets: each triangle has its own vertices with the facet's normal.
            Vec3 normal = glm::normalize(glm::cross(b - a, pole - a));
            Vec3 centroid = (a + b + pole) / 3.0f;
            // The gem surrounds the origin, so an outward normal points the same way as the
            // facet's centre. The sign must be right before the vertices are added, because
            // Triangle takes its winding from it.
            if (glm::dot(normal, centroid) < 0.0f) normal = -normal;
            float v = pole.y > 0.0f ? 1.0f : 0.0f;
            std::uint32_t ia = builder.Vertex(a, normal, Vec2(static_cast<float>(i) / 4.0f, 0.5f));
            std::uint32_t ib = builder.Vertex(b, normal, Vec2(static_cast<float>(i + 1) / 4.0f, 0.5f));
            std::uint32_t ip = builder.Vertex(pole, normal, Vec2((static_cast<float>(i) + 0.5f) / 4.0f, v));
            builder.Triangle(ia, ib, ip);
        }
    }
    return builder.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::RoundedBox(float taper, int segments, int rings) {
    // A superellipsoid: the sphere's points with each coordinate pushed toward the box's faces
    // (|c|^0.4 keeps the sign and flattens the middle of each face), then tapered by height.
    Builder builder;
    std::vector<std::pair<float, float>> rows;
    for (int r = 0; r <= rings; ++r)
        rows.emplace_back(kPi * static_cast<float>(r) / static_cast<float>(rings), 0.0f);
    // The unit sphere settles the triangles and their winding; the loop below only moves vertices.
    Revolve(builder, 1.0f, rows, segments, 2.0f);
    std::shared_ptr<Mesh> mesh = builder.Finish();
    // Maps -1..1 to -0.5..0.5 and pushes middle values outward: 0.5 becomes about 0.379 instead of
    // 0.25.
    const auto squash = [](float c) { return std::copysign(std::pow(std::fabs(c), 0.4f), c) * 0.5f; };
    for (Vec3& p : mesh->positions) {
        p = Vec3(squash(p.x), squash(p.y), squash(p.z));
        // Full width at the top (y = 0.5), narrowing downward. With taper 0.25 the bottom is
        // scaled by 0.75 in x and, at half the rate, by 0.875 in z.
        const float width = 1.0f - taper * (0.5f - p.y);
        p.x *= width;
        p.z *= 1.0f - 0.5f * taper * (0.5f - p.y);
    }
    // Finish would keep the sphere's normals because their count still matches, so they are
    // recomputed explicitly. The Finish after it refreshes the bounds.
    mesh->RecalculateNormals();
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshPrimitives::BlobShadow(int segments) {
    Builder builder;
    const auto n = static_cast<std::uint32_t>(segments);
    // Cover at the centre, on a ring that is still dark, and at the clear rim.
    const float radii[] = {0.28f, 0.5f};
    // Filled in step with the vertices, one entry for each, because it becomes the colour array
    // below.
    std::vector<float> cover{1.0f};
    builder.Vertex(Vec3(0.0f), kUp, Vec2(0.5f));
    // No seam vertex is needed here: the uvs are a flat projection from above, so the ring can
    // close on its own first vertex.
    for (float radius : radii) {
        for (std::uint32_t s = 0; s < n; ++s) {
            const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(n);
            const float x = std::cos(angle), z = std::sin(angle);
            builder.Vertex(Vec3(x * radius, 0.0f, z * radius), kUp,
                           Vec2(0.5f + x * radius, 0.5f + z * radius));
            cover.push_back(radius < 0.5f ? 0.85f : 0.0f);
        }
    }
    for (std::uint32_t s = 0; s < n; ++s) {
        // Vertex 0 is the centre, 1 to n the inner ring and n + 1 to 2n the rim, so adding n steps
        // outward. With n = 8 and s = 7, inner is 8 and innerNext wraps to 1.
        const std::uint32_t inner = 1 + s, innerNext = 1 + (s + 1) % n;
        builder.Triangle(0, inner, innerNext);
        builder.Quad(inner, innerNext, innerNext + n, inner + n);
    }
    std::shared_ptr<Mesh> mesh = builder.Finish();
    for (float a : cover)
        mesh->colors.push_back(Color{1.0f, 1.0f, 1.0f, a});
    // The colours arrived after the first Finish; this one checks their count against the vertices
    // and raises the version again.
    mesh->Finish();
    return mesh;
}

// The shapes built here are new meshes on each call. "Torso" is a tapered RoundedBox, and "Ball"
// is a coarse sphere of 12 segments and 8 rings, 117 vertices.
std::shared_ptr<Mesh> MeshPrimitives::ByName(const std::string& name) {
    if (name == "Box") return Box();
    if (name == "Sphere") return Sphere();
    if (name == "Capsule") return Capsule();
    if (name == "Cylinder") return Cylinder();
    if (name == "Cone") return Cone();
    if (name == "Plane") return Plane();
    if (name == "Gem") return Gem();
    if (name == "RoundedBox") return RoundedBox();
    if (name == "Torso") return RoundedBox(0.25f);
    if (name == "Ball") return Sphere(0.5f, 12, 8);
    if (name == "BlobShadow") return BlobShadow();
    return SceneryMeshes::ByName(name);
}

}  // namespace engine
