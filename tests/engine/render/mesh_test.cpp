/*
 * Checks mesh geometry from several sources: built-in primitives, scenery, road ribbons along
 * curves, and mesh files. Most tests build a mesh and then walk its index list three at a time,
 * testing each triangle's winding, normals and extent. Triangles that are clockwise seen from the
 * front face the viewer, and the checks on facing rest on that rule. Later tests cover how broken
 * geometry is refused and how a road's mesh follows its spline.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/road_ribbon.h"
#include "engine/render/spline_road_mesh.h"
#include "engine/spline/spline_shape.h"
#include "support/fixed_step_options.h"
#include "support/temp_content.h"

namespace {

using engine::Mesh;
using engine::MeshPrimitives;
using engine::Vec3;

// Every triangle's front (cross(b - a, c - a)) faces away from a point inside the shape, and
// its vertex normals lean the same way.
void ExpectOutwardWinding(const Mesh& mesh, const Vec3& inside) {
    // An empty mesh would pass the loops below without checking anything. A failed assertion here
    // leaves this helper but not the test that called it.
    ASSERT_GT(mesh.TriangleCount(), 0);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3& a = mesh.positions[mesh.indices[i]];
        const Vec3& b = mesh.positions[mesh.indices[i + 1]];
        const Vec3& c = mesh.positions[mesh.indices[i + 2]];
        // Left unnormalised, since the checks below use nothing but the sign of a dot product.
        const Vec3 face = glm::cross(b - a, c - a);
        const Vec3 centroid = (a + b + c) / 3.0f;
        // The vector from the inside point to the triangle's centre points outward, so a positive
        // product means the face does too. This works for shapes where the chosen point lies
        // behind every face.
        ASSERT_GT(glm::dot(face, centroid - inside), 0.0f) << "triangle " << i / 3 << " winds inward";
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(mesh.normals[mesh.indices[i + k]], face), 0.0f) << "triangle " << i / 3;
    }
    for (const Vec3& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(MeshPrimitivesTest, ShapesWindOutwardAndHaveTheirSizes) {
    // The inside point is given per shape because not all are centred on the origin: the cone
    // stands on y = 0, and the flat plane has no inside, so a point below it is used.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 inside;
        Vec3 min, max;
    };
    const Case cases[] = {
        {"box", MeshPrimitives::Box({2, 1, 4}), {0, 0, 0}, {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"sphere", MeshPrimitives::Sphere(0.5f), {0, 0, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule",
         MeshPrimitives::Capsule(0.5f, 3.0f),
         {0, 0, 0},
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
        {"cylinder",
         MeshPrimitives::Cylinder(0.25f, 2.0f),
         {0, 0, 0},
         {-0.25f, -1, -0.25f},
         {0.25f, 1, 0.25f}},
        {"cone", MeshPrimitives::Cone(0.5f, 1.0f), {0, 0.25f, 0}, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {"gem", MeshPrimitives::Gem(0.5f, 1.2f), {0, 0, 0}, {-0.5f, -0.6f, -0.5f}, {0.5f, 0.6f, 0.5f}},
        {"plane", MeshPrimitives::Plane({3, 2}, 4), {0, -1, 0}, {-1.5f, 0, -1}, {1.5f, 0, 1}},
        {"rounded box", MeshPrimitives::RoundedBox(), {0, 0, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutwardWinding(*c.mesh, c.inside);
        for (int axis = 0; axis < 3; ++axis) {
            // Sizes are full extents about the centre: a capsule of height 3 reaches from -1.5 to
            // 1.5 with its round ends included, and a gem of height 1.2 from -0.6 to 0.6.
            EXPECT_NEAR(c.mesh->BoundsMin()[axis], c.min[axis], 1e-3f);
            EXPECT_NEAR(c.mesh->BoundsMax()[axis], c.max[axis], 1e-3f);
        }
        EXPECT_EQ(c.mesh->uvs.size(), c.mesh->positions.size());
    }
    EXPECT_EQ(MeshPrimitives::Gem()->TriangleCount(), 8) << "an octahedron has eight facets";
    EXPECT_EQ(MeshPrimitives::Box()->TriangleCount(), 12);
    // An unknown name gives null, not an exception.
    EXPECT_EQ(MeshPrimitives::ByName("Teapot"), nullptr);
}

TEST(MeshPrimitivesTest, TheTorsoNarrowsTowardItsBottom) {
    const auto torso = MeshPrimitives::RoundedBox(0.25f);
    ExpectOutwardWinding(*torso, {0, 0, 0});
    float top = 0.0f, bottom = 0.0f;
    for (const Vec3& p : torso->positions) {
        // Compares the widest x in a band near the top with the widest near the bottom; vertices
        // between -0.3 and 0.3 are ignored.
        if (p.y > 0.3f) top = std::max(top, p.x);
        if (p.y < -0.3f) bottom = std::max(bottom, p.x);
    }
    EXPECT_NEAR(torso->BoundsMax().y - torso->BoundsMin().y, 1.0f, 1e-3f);
    EXPECT_LT(bottom, top * 0.9f);
}

TEST(MeshPrimitivesTest, TheBlobShadowIsDarkInTheMiddleAndClearAtTheRim) {
    const auto shadow = MeshPrimitives::BlobShadow();
    ExpectOutwardWinding(*shadow, {0, -1, 0});
    ASSERT_EQ(shadow->colors.size(), shadow->positions.size());
    for (std::size_t i = 0; i < shadow->positions.size(); ++i) {
        const float r = glm::length(shadow->positions[i]);
        // The disc has radius 0.5. Vertices at the centre must be opaque and those past 0.49 fully
        // clear; rings in between are not checked.
        if (r < 1e-6f) {
            EXPECT_FLOAT_EQ(shadow->colors[i].a, 1.0f);
        } else if (r > 0.49f) {
            EXPECT_FLOAT_EQ(shadow->colors[i].a, 0.0f);
        }
    }
    EXPECT_NEAR(shadow->BoundsMax().x - shadow->BoundsMin().x, 1.0f, 1e-3f);
}

TEST(SceneryMeshesTest, EachPieceIsOneColouredFacetedMeshStandingOnTheGround) {
    for (const char* name : {"Tree", "Pine", "Bush", "Rock", "Fence"}) {
        SCOPED_TRACE(name);
        const auto mesh = MeshPrimitives::ByName(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->SubMeshCount(), 1) << "one material draws every piece of a kind";
        ASSERT_EQ(mesh->colors.size(), mesh->positions.size());
        EXPECT_NEAR(mesh->BoundsMin().y, 0.0f, 0.1f) << "stands on the ground";
        EXPECT_GT(mesh->BoundsMax().y, 0.3f);
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3& a = mesh->positions[mesh->indices[i]];
            // Normalised here, so that a dot product of 1 means a corner's normal is the facet's
            // own. Facets at different angles therefore cannot share vertices, as one normal could
            // not match both.
            const Vec3 face = glm::normalize(glm::cross(mesh->positions[mesh->indices[i + 1]] - a,
                                                        mesh->positions[mesh->indices[i + 2]] - a));
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(glm::dot(mesh->normals[mesh->indices[i + static_cast<std::size_t>(k)]], face),
                            1.0f, 1e-3f)
                    << "flat facets";
        }
    }
    const auto tree = MeshPrimitives::ByName("Tree");
    const auto again = MeshPrimitives::ByName("Tree");
    EXPECT_EQ(tree->positions, again->positions) << "the same shape every time";
}

TEST(MeshTest, FinishRejectsBrokenGeometry) {
    // One mesh goes through several faults, each undone before the next, so that every throw has a
    // single cause.
    Mesh mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Index 3 is one past the last of the three vertices.
    mesh.indices = {0, 1, 3};
    EXPECT_THROW(mesh.Finish(), std::invalid_argument);
    // Two indices do not make a whole triangle.
    mesh.indices = {0, 1};
    EXPECT_THROW(mesh.Finish(), std::invalid_argument);
    mesh.indices = {0, 1, 2};
    // One texture coordinate for three vertices: the optional arrays must be empty or match the
    // positions.
    mesh.uvs = {{0, 0}};
    EXPECT_THROW(mesh.Finish(), std::invalid_argument);
    mesh.uvs.clear();
    // The submesh claims six indices where the mesh has three.
    mesh.submeshes = {{0, 6}};
    EXPECT_THROW(mesh.Finish(), std::invalid_argument);
    mesh.submeshes.clear();
    // With the faults gone it succeeds and fills in the missing normals. Here (0,1,0) x (1,0,0) =
    // (0,0,-1).
    mesh.Finish();
    ASSERT_EQ(mesh.normals.size(), 3u);
    EXPECT_NEAR(mesh.normals[0].z, -1.0f, 1e-6f) << "clockwise from -Z faces -Z";
}

TEST(RoadRibbonTest, FollowsTheCentreLineWithItsWidthAndFacesUp) {
    // A quarter circle of radius 20 to the right, sampled along its arc.
    const float radius = 20.0f;
    const float length = radius * 3.14159265f * 0.5f;
    auto pointAt = [&](float t) {
        const float angle = t * 3.14159265f * 0.5f;
        // Starts at the origin heading along +Z and ends at (20, 0, 20), turning about the point
        // (20, 0, 0).
        return Vec3(radius - radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    };
    engine::RoadRibbon::Shape shape;
    shape.width = 4.0f;
    shape.thickness = 0.5f;
    auto road = engine::RoadRibbon::FromCurve(pointAt, length, shape, 0.5f);
    ASSERT_EQ(road->SubMeshCount(), 2);

    const engine::SubMesh surface = road->GetSubMesh(0);
    for (int i = surface.firstIndex; i < surface.firstIndex + surface.indexCount; i += 3) {
        const Vec3& a = road->positions[road->indices[static_cast<std::size_t>(i)]];
        const Vec3& b = road->positions[road->indices[static_cast<std::size_t>(i + 1)]];
        const Vec3& c = road->positions[road->indices[static_cast<std::size_t>(i + 2)]];
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "the surface faces up";
        // Every surface vertex lies within half the width of the arc.
        for (const Vec3* p : {&a, &b, &c}) {
            // Measured from the centre of the circle. With a width of 4 the road's edges lie 18
            // and 22 from it, so the difference from the radius is 2 on both sides; the surface
            // has no vertices along its middle.
            const float fromCentre = glm::length(Vec3(p->x - radius, 0.0f, p->z));
            ASSERT_NEAR(std::fabs(fromCentre - radius), 2.0f, 0.05f);
            ASSERT_NEAR(p->y, 0.0f, 1e-5f);
        }
    }
    // The surface stays at y = 0 and the thickness of 0.5 hangs below it.
    EXPECT_NEAR(road->BoundsMin().y, -0.5f, 1e-4f);
    // The texture runs along in metres.
    float farthest = 0.0f;
    for (int i = surface.firstIndex; i < surface.firstIndex + surface.indexCount; ++i)
        farthest = std::max(farthest, road->uvs[road->indices[static_cast<std::size_t>(i)]].y);
    EXPECT_NEAR(farthest, length / shape.uvLength, 0.01f);
    // A straight ribbon is a closed slab, so the outward check applies with a point halfway down
    // its thickness.
    ExpectOutwardWinding(*engine::RoadRibbon::FromPoints({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, shape),
                         {0, -0.25f, 5});
    // Two equal points give a line of no length and so no direction.
    EXPECT_THROW(engine::RoadRibbon::FromPoints({{1, 1, 1}, {1, 1, 1}}, shape), std::invalid_argument);
}

TEST(MeshAssetTest, LoadsPrimitivesAndGeometryFilesAndNamesFaults) {
    // Outlives the inner block, so the engine is gone before its folder is removed.
    const velkar_test::TempContent content;
    content.Write("meshes/Pillar.json", R"({"primitive": "Cylinder", "radius": 1, "height": 6})");
    content.Write("meshes/Tri.json", R"({"positions": [0,0,0, 0,1,0, 1,0,0], "indices": [0,1,2]})");
    content.Write("meshes/Broken.json", R"({"positions": [0,0,0], "indices": [0,1,2]})");
    content.Write("meshes/Odd.json", R"({"primitive": "Blob"})");
    {
        engine::Engine engine(velkar_test::FixedStepOptions({.content = content.Dir()}));
        auto pillar = engine.Load<Mesh>("meshes/Pillar");
        // The cylinder is centred, so a height of 6 reaches up to 3.
        EXPECT_NEAR(pillar->BoundsMax().y, 3.0f, 1e-5f);
        EXPECT_EQ(engine.Load<Mesh>("meshes/Tri")->TriangleCount(), 1);
        EXPECT_EQ(engine.Load<Mesh>("primitives/Box")->TriangleCount(), 12);
        // In turn: indices beyond the single vertex, an unknown primitive in a file, no file at
        // all, and an unknown built-in name. The message must contain the part after the slash,
        // such as "Odd" for "meshes/Odd".
        for (const char* bad : {"meshes/Broken", "meshes/Odd", "meshes/Missing", "primitives/Blob"}) {
            try {
                engine.Load<Mesh>(bad);
                ADD_FAILURE() << bad << " loaded";
            } catch (const engine::ContentError& error) {
                EXPECT_NE(
                    std::string(error.what()).find(std::string(bad).substr(std::string(bad).find('/') + 1)),
                    std::string::npos)
                    << error.what();
            }
        }
    }
}

}  // namespace

namespace {

TEST(SplineRoadMeshTest, GivesTheShapesRibbonToTheRendererAndFollowsPointChanges) {
    engine::Engine engine(velkar_test::FixedStepOptions());
    engine::Object& road = engine::Object::Create("Road");
    auto& shape = road.AddComponent<engine::SplineShape>();
    shape.SetPoints({{0, 0, 0}, {0, 0, 20}, {5, 0, 40}});
    auto& ribbon = road.AddComponent<engine::SplineRoadMesh>();
    // The test adds no renderer itself; adding the road mesh has to provide one.
    auto* renderer = road.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_EQ(renderer->GetMesh(), ribbon.GetMesh());
    // The road ends at a slant, so a corner of the ribbon can reach a little past z = 40; hence
    // the wide tolerance.
    EXPECT_NEAR(renderer->GetMesh()->BoundsMax().z, 40.0f, 0.5f);

    shape.SetPoints({{0, 0, 0}, {0, 0, 80}});
    // The new points are checked after a frame has run, when the renderer must hold the rebuilt
    // ribbon.
    engine.RunFrame();
    EXPECT_NEAR(renderer->GetMesh()->BoundsMax().z, 80.0f, 1e-3f);
    EXPECT_NEAR(renderer->GetMesh()->BoundsMax().x, 2.0f, 1e-3f) << "half the default width";
}

}  // namespace
