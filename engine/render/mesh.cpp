/*
 * Checks, completes and joins indexed triangle geometry, and loads it by asset path. The loader
 * sends a "primitives/" path to the built-in shapes; any other path is read as JSON, which either
 * names a shape with its sizes or lists the arrays. Listed geometry goes through Finish, whose
 * std::invalid_argument is turned into a ContentError naming the file. The arrays are public and
 * can be edited freely, but bounds, version and missing normals only catch up at the next Finish.
 */
#include "engine/render/mesh.h"
#include "engine/core/misuse.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_primitives.h"

namespace engine {

SubMesh Mesh::GetSubMesh(int index) const {
    // An empty list stands for one range over the whole index array, whatever index is passed;
    // this matches SubMeshCount, which returns 1 in that case.
    if (submeshes.empty()) return {0, static_cast<int>(indices.size())};
    VELKAR_MISUSE_IF_V(index < 0 || index >= static_cast<int>(submeshes.size()), (SubMesh{0, 0}),
                       "Mesh::GetSubMesh: no submesh {} in a mesh with {}", index, submeshes.size());
    return submeshes[static_cast<std::size_t>(index)];
}

// The checks come before any write, so a mesh that throws keeps its old normals, bounds and
// version. Indices must be checked before the normals are computed, because RecalculateNormals
// looks up positions through them without a check of its own.
void Mesh::Finish() {
    const std::size_t count = positions.size();
    if (indices.size() % 3 != 0) throw std::invalid_argument("mesh index count is not a multiple of 3");
    for (std::uint32_t index : indices) {
        if (index >= count)
            throw std::invalid_argument("mesh index " + std::to_string(index) + " is past the " +
                                        std::to_string(count) + " vertices");
    }
    // Size 0 means the optional array is absent. With 4 positions, 0 or 4 uvs pass and 3 throw.
    auto check = [count](std::size_t size, const char* what) {
        if (size != 0 && size != count)
            throw std::invalid_argument(std::string("mesh has ") + std::to_string(size) + " " + what +
                                        " for " + std::to_string(count) + " vertices");
    };
    check(uvs.size(), "uvs");
    check(colors.size(), "colours");
    check(boneWeights.size(), "bone weights");
    // Ranges may overlap or leave gaps; they need only lie inside the indices and hold whole
    // triangles. With 36 indices, [30, 6] passes and [30, 9] throws.
    for (const SubMesh& sub : submeshes) {
        if (sub.firstIndex < 0 || sub.indexCount < 0 ||
            static_cast<std::size_t>(sub.firstIndex + sub.indexCount) > indices.size() ||
            sub.indexCount % 3 != 0)
            throw std::invalid_argument("mesh submesh [" + std::to_string(sub.firstIndex) + ", " +
                                        std::to_string(sub.indexCount) + "] is outside its indices");
    }
    // Normals of the wrong length are replaced rather than refused. Normals of the right length
    // are kept even if the positions have moved, so code that reshapes a mesh must call
    // RecalculateNormals itself.
    if (normals.size() != count) RecalculateNormals();

    boundsMin_ = Vec3(0.0f);
    boundsMax_ = Vec3(0.0f);
    if (count > 0) {
        // Starting from a real vertex keeps the origin out of the box: a mesh spanning x from 5 to
        // 6 must not get a minimum of 0. An empty mesh keeps zero bounds.
        boundsMin_ = boundsMax_ = positions[0];
        for (const Vec3& p : positions) {
            boundsMin_ = glm::min(boundsMin_, p);
            boundsMax_ = glm::max(boundsMax_, p);
        }
    }
    ++version_;
}

// Adds each triangle's unnormalised cross product to its three corners, then normalises the sums.
// A right triangle with legs 2 and 3 adds a vector of length 6, one with legs 1 and 2 adds length
// 2, so the larger face pulls three times as hard. Vertices are smoothed only across triangles
// that share their index; duplicates at the same position keep a hard edge.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = positions[indices[i]];
        const Vec3& b = positions[indices[i + 1]];
        const Vec3& c = positions[indices[i + 2]];
        Vec3 face = glm::cross(b - a, c - a);  // length = twice the area: area weighted
        normals[indices[i]] += face;
        normals[indices[i + 1]] += face;
        normals[indices[i + 2]] += face;
    }
    for (Vec3& n : normals) {
        float length = glm::length(n);
        // A vertex used by no triangle, or only by degenerate ones, has a near-zero sum that can't
        // be divided by its length, so it gets the up vector.
        n = length > 1e-12f ? n / length : kUp;
    }
}

// Leaves bounds and version as they were, so several meshes can be appended before a single
// Finish. The submeshes of `other` are merged into one range, and its missing normals become up.
void Mesh::Append(const Mesh& other, const Mat4& transform) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2, 1,
    // 1), the normal (1, 1, 0) turns to (0.5, 1, 0) before normalising. The matrix must be
    // invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // An empty mesh takes uvs from `other`, zero where it has none. A mesh that already has
    // vertices without uvs stays without them, since the array must cover all vertices or none.
    const bool hadUvs = !uvs.empty() || positions.empty();
    const bool hadColors = !colors.empty();
    // The implicit whole-mesh range must be written down before a second one is added; otherwise
    // the list would hold only the new range and the old triangles would belong to no submesh.
    if (submeshes.empty() && !indices.empty()) submeshes.push_back({0, static_cast<int>(indices.size())});
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
        normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : kUp);
        if (hadUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
        if (hadColors || !other.colors.empty()) {
            if (!hadColors) colors.assign(base, Color::White());
            colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
        }
    }
    if (!hadUvs) uvs.clear();
    // Indices of `other` count from its own first vertex, so they are shifted by the old vertex
    // count: with 4 vertices present, its index 2 becomes 6.
    const int first = static_cast<int>(indices.size());
    for (std::uint32_t index : other.indices)
        indices.push_back(base + index);
    submeshes.push_back({first, static_cast<int>(other.indices.size())});
}

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& problem) {
    throw ContentError(file, "", field, problem);
}

// The fallback covers a missing key only; a key that is present with null or a string is an error.
float Number(const json& node, const char* key, float fallback, const std::string& file) {
    if (!node.contains(key)) return fallback;
    if (!node[key].is_number()) Fail(file, key, "expected a number, found " + node[key].dump());
    return node[key].get<float>();
}

// A shape's segments, rings and subdivisions: far more than any drawn shape needs is refused
// before its vertices are allocated.
constexpr std::int64_t kMaxCount = 1024;

// Accepts JSON integers only, so 24.0 is refused although its value is whole. The result lies
// between minimum and kMaxCount, which makes the narrowing to int lossless.
int Count(const json& node, const char* key, int fallback, int minimum, const std::string& file) {
    if (!node.contains(key)) return fallback;
    const json& value = node[key];
    if (!value.is_number_integer() || value.get<std::int64_t>() < minimum ||
        (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxCount)) ||
        value.get<std::int64_t>() > kMaxCount)
        Fail(file, key,
             "expected a whole number from " + std::to_string(minimum) + " to " + std::to_string(kMaxCount));
    return static_cast<int>(value.get<std::int64_t>());
}

// A single number fills every component, so "size": 2 on a Box means (2, 2, 2).
template <int N>
glm::vec<N, float> Vector(const json& node, const char* key, glm::vec<N, float> fallback,
                          const std::string& file) {
    if (!node.contains(key)) return fallback;
    const json& value = node[key];
    if (value.is_number()) return glm::vec<N, float>(value.get<float>());
    if (!value.is_array() || value.size() != N)
        Fail(file, key, "expected " + std::to_string(N) + " numbers, found " + value.dump());
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) Fail(file, key, "expected numbers");
        v[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
    return v;
}

// Groups a flat array into vectors: with N = 3, six numbers make two items and seven are an error.
// A missing key gives an empty array, which Finish then treats as absent.
template <class T, int N>
std::vector<T> Flat(const json& node, const char* key, const std::string& file) {
    std::vector<T> out;
    if (!node.contains(key)) return out;
    const json& value = node[key];
    if (!value.is_array() || value.size() % N != 0)
        Fail(file, key, "expected a flat array of numbers in groups of " + std::to_string(N));
    for (std::size_t i = 0; i < value.size(); i += N) {
        T item{};
        for (int k = 0; k < N; ++k) {
            if (!value[i + static_cast<std::size_t>(k)].is_number()) Fail(file, key, "expected numbers");
            item[k] = value[i + static_cast<std::size_t>(k)].get<float>();
        }
        out.push_back(item);
    }
    return out;
}

// The node must contain "primitive"; the loader checks that first. Sizes left out take the
// defaults given here.
std::shared_ptr<Mesh> FromPrimitive(const json& node, const std::string& file) {
    if (!node["primitive"].is_string()) Fail(file, "primitive", "expected a shape name");
    const std::string shape = node["primitive"].get<std::string>();
    if (shape == "Box") return MeshPrimitives::Box(Vector<3>(node, "size", Vec3(1.0f), file));
    if (shape == "Sphere")
        return MeshPrimitives::Sphere(Number(node, "radius", 0.5f, file),
                                      Count(node, "segments", 24, 3, file),
                                      Count(node, "rings", 16, 2, file));
    if (shape == "Capsule")
        return MeshPrimitives::Capsule(Number(node, "radius", 0.5f, file), Number(node, "height", 2.0f, file),
                                       Count(node, "segments", 24, 3, file));
    if (shape == "Cylinder")
        return MeshPrimitives::Cylinder(Number(node, "radius", 0.5f, file),
                                        Number(node, "height", 2.0f, file),
                                        Count(node, "segments", 24, 3, file));
    if (shape == "Cone")
        return MeshPrimitives::Cone(Number(node, "radius", 0.5f, file), Number(node, "height", 1.0f, file),
                                    Count(node, "segments", 24, 3, file));
    if (shape == "Plane")
        return MeshPrimitives::Plane(Vector<2>(node, "size", Vec2(1.0f), file),
                                     Count(node, "subdivisions", 1, 1, file));
    if (shape == "Gem")
        return MeshPrimitives::Gem(Number(node, "radius", 0.5f, file), Number(node, "height", 1.0f, file));
    Fail(file, "primitive",
         "'" + shape + "' is not a shape (Box, Sphere, Capsule, Cylinder, Cone, Plane, Gem)");
}

std::shared_ptr<Mesh> FromGeometry(const json& node, const std::string& file) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = Flat<Vec3, 3>(node, "positions", file);
    mesh->normals = Flat<Vec3, 3>(node, "normals", file);
    mesh->uvs = Flat<Vec2, 2>(node, "uvs", file);
    if (node.contains("indices")) {
        if (!node["indices"].is_array()) Fail(file, "indices", "expected an array of whole numbers");
        for (const json& index : node["indices"]) {
            // Negative and fractional numbers are refused here, while an index past the last
            // vertex is left for Finish to catch.
            if (!index.is_number_unsigned())
                Fail(file, "indices", "expected whole numbers, found " + index.dump());
            mesh->indices.push_back(index.get<std::uint32_t>());
        }
    }
    if (node.contains("submeshes")) {
        for (const json& sub : node["submeshes"]) {
            if (!sub.is_array() || sub.size() != 2 || !sub[0].is_number_integer() ||
                !sub[1].is_number_integer())
                Fail(file, "submeshes", "expected [firstIndex, indexCount] pairs, found " + sub.dump());
            mesh->submeshes.push_back({sub[0].get<int>(), sub[1].get<int>()});
        }
    }
    try {
        mesh->Finish();
    } catch (const std::invalid_argument& error) {
        Fail(file, "", error.what());
    }
    return mesh;
}

const bool kMeshLoader =
    AssetLoaders::Register(typeid(Mesh), [](const std::string& path) -> std::shared_ptr<Asset> {
        const std::string prefix = "primitives/";
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (path.rfind(prefix, 0) == 0) {
            auto mesh = MeshPrimitives::ByName(path.substr(prefix.size()));
            if (!mesh) throw ContentError(path, "", "", "no built-in shape of that name");
            return mesh;
        }
        const std::string file = Engine::Current().JsonContentPath(path);
        const json node = ParseContentJson(ReadContentFile(file, "the mesh file"), file);
        if (!node.is_object()) Fail(file, "", "expected an object");
        // When a file has both a primitive and geometry arrays, the primitive wins and the arrays
        // are ignored.
        return node.contains("primitive") ? FromPrimitive(node, file) : FromGeometry(node, file);
    });

}  // namespace

}  // namespace engine
