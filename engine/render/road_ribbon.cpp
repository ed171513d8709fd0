/*
 * Builds a road mesh by sweeping a flat cross-section along a centre line. FromCurve samples a
 * function into points and hands them to FromPoints, which finds the directions and running length
 * at each point and then lays strips of quads. The top goes into submesh 0, the edges and
 * underside into submesh 1, so they can have separate materials.
 */
#include "engine/render/road_ribbon.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace engine {

std::shared_ptr<Mesh> RoadRibbon::FromPoints(const std::vector<Vec3>& input, const Shape& shape) {
    // Drop repeated points: they have no direction.
    std::vector<Vec3> centre;
    for (const Vec3& p : input) {
        // Compared with the last point kept, so tiny steps add up until one is far enough away.
        if (centre.empty() || glm::distance(centre.back(), p) > 1e-5f) centre.push_back(p);
    }
    if (centre.size() < 2) throw std::invalid_argument("a road needs at least two distinct centre points");

    const std::size_t n = centre.size();
    const float half = std::fabs(shape.width) * 0.5f;
    const float uvLength = shape.uvLength > 1e-4f ? shape.uvLength : 1.0f;
    std::vector<Vec3> right(n), up(n);
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, so a bend's cross-section splits
        // the corner; the two ends use their single neighbour.
        const Vec3 tangent = glm::normalize(centre[std::min(i + 1, n - 1)] - centre[i == 0 ? 0 : i - 1]);
        // For a road heading along +Z this gives +X, and the cross product below then gives +Y as
        // its up.
        Vec3 side = glm::cross(kUp, tangent);
        // A vertical stretch has no sideways from up: keep the previous one.
        side = glm::dot(side, side) > 1e-10f ? glm::normalize(side) : (i > 0 ? right[i - 1] : kRight);
        right[i] = side;
        // Perpendicular to the road, so it leans with the slope instead of staying at world up.
        up[i] = glm::normalize(glm::cross(tangent, side));
        // True distance, so unevenly spaced points do not stretch the texture.
        if (i > 0) along[i] = along[i - 1] + glm::distance(centre[i], centre[i - 1]);
    }

    auto mesh = std::make_shared<Mesh>();
    auto vertex = [&](const Vec3& p, const Vec3& normal, const Vec2& uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(normal);
        mesh->uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh->positions.size() - 1);
    };
    // Winds so the front faces the side `outward` points to.
    auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& outward) {
        const auto& p = mesh->positions;
        for (auto [x, y, z] :
             {std::array<std::uint32_t, 3>{a, b, c}, std::array<std::uint32_t, 3>{a, c, d}}) {
            Vec3 face = glm::cross(p[y] - p[x], p[z] - p[x]);
            // Triangles with almost no area have no usable facing and are left out.
            if (glm::dot(face, face) < 1e-14f) continue;
            // Swapping two corners reverses the winding.
            if (glm::dot(face, outward) < 0.0f) std::swap(y, z);
            mesh->indices.insert(mesh->indices.end(), {x, y, z});
        }
    };
    // One strip between two rails of vertices: corner(i, 0 or 1) -> position, normal.
    auto strip = [&](auto corner, float u0, float u1) {
        // Each strip makes its own vertices, so the top and the sides keep separate normals and a
        // hard edge between them.
        std::vector<std::uint32_t> first, second;
        for (std::size_t i = 0; i < n; ++i) {
            auto [p0, n0] = corner(i, 0);
            auto [p1, n1] = corner(i, 1);
            // With a uvLength of 4, a point 10 metres along gets v = 2.5.
            first.push_back(vertex(p0, n0, Vec2(u0, along[i] / uvLength)));
            second.push_back(vertex(p1, n1, Vec2(u1, along[i] / uvLength)));
        }
        for (std::size_t i = 0; i + 1 < n; ++i)
            quad(first[i], first[i + 1], second[i + 1], second[i], mesh->normals[first[i]]);
    };
    using Corner = std::pair<Vec3, Vec3>;

    strip(
        [&](std::size_t i, int k) -> Corner {
            return {centre[i] + right[i] * (k ? half : -half), up[i]};
        },
        0.0f, 1.0f);
    mesh->submeshes.push_back({0, static_cast<int>(mesh->indices.size())});

    const int sidesStart = static_cast<int>(mesh->indices.size());
    if (shape.thickness > 0.0f) {
        const float depth = shape.thickness;
        for (float edge : {-1.0f, 1.0f}) {
            strip(
                [&](std::size_t i, int k) -> Corner {
                    // k = 0 is the rail at the road surface, k = 1 the one below it by the
                    // thickness.
                    return {centre[i] + right[i] * (edge * half) - up[i] * (k ? depth : 0.0f),
                            right[i] * edge};
                },
                0.0f, 1.0f);
        }
        strip(
            [&](std::size_t i, int k) -> Corner {
                return {centre[i] + right[i] * (k ? half : -half) - up[i] * depth, -up[i]};
            },
            0.0f, 1.0f);
    }
    // Added even at zero thickness, with no indices, so the mesh has two submeshes either way.
    mesh->submeshes.push_back({sidesStart, static_cast<int>(mesh->indices.size()) - sidesStart});
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> RoadRibbon::FromCurve(const std::function<Vec3(float)>& pointAt, float length,
                                            const Shape& shape, float step) {
    const float spacing = step > 1e-3f ? step : 0.5f;
    // A length of 10 at a spacing of 0.5 gives 21 samples. Rounding up means the spacing is at
    // most the step asked for, and even a zero length gives two.
    const int samples = std::max(2, static_cast<int>(std::ceil(std::fabs(length) / spacing)) + 1);
    std::vector<Vec3> centre;
    centre.reserve(static_cast<std::size_t>(samples));
    // The curve is asked for parameters from 0 to 1, both ends included, not for distances.
    for (int i = 0; i < samples; ++i)
        centre.push_back(pointAt(static_cast<float>(i) / static_cast<float>(samples - 1)));
    return FromPoints(centre, shape);
}

}  // namespace engine
