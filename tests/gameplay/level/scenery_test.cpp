// The land dressed around every shipped layout: trees, rocks and fences stand beside the
// roads, never on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/spline_road_mesh.h"
#include "engine/spline/spline_shape.h"
#include "gameplay/path/player_path_follower.h"

namespace {

// A road reduced to what the clearance check needs. The half width stays 0 when the shape has no
// road mesh, and the test refuses such a road.
struct Road {
    std::vector<engine::Vec3> samples;  // world points along the middle, half a metre apart
    float halfWidth = 0.0f;
};

// Gives template names without the extension, such as "layouts/Level2", the form in which the
// scene text below refers to them.
std::vector<std::string> ShippedLayouts() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VELKAR_SOURCE_DIR) + "/content/layouts"))
        if (entry.path().extension() == ".json") names.push_back("layouts/" + entry.path().stem().string());
    // A directory is listed in no fixed order; sorting makes the layouts run in the same order
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// The roads the player runs on: the shapes that path followers follow.
std::vector<Road> RoadsOf(const engine::Object& layout) {
    std::vector<Road> roads;
    for (Velkar::PlayerPathFollower* follower :
         layout.GetComponentsInChildren<Velkar::PlayerPathFollower>(true)) {
        engine::SplineShape* shape = follower->target.Get();
        // A follower without a shape has no road to keep clear.
        if (!shape) continue;
        Road road;
        const auto* mesh = shape->GetObject().GetComponent<engine::SplineRoadMesh>();
        road.halfWidth = mesh ? mesh->width * 0.5f : 0.0f;
        // A road 10 long gets 21 points, 0.5 apart with both ends included. At least two are
        // taken, as a very short road would otherwise give one and the division by count - 1 below
        // would be by zero.
        const int count = std::max(2, static_cast<int>(shape->Length() / 0.5f) + 1);
        for (int i = 0; i < count; ++i)
            road.samples.push_back(
                shape->WorldPointAt(static_cast<float>(i) / static_cast<float>(count - 1)));
        roads.push_back(std::move(road));
    }
    return roads;
}

TEST(SceneryTest, EveryShippedLayoutHasSceneryAlongItsRoadsAndNoneOnThem) {
    const std::vector<std::string> layouts = ShippedLayouts();
    ASSERT_FALSE(layouts.empty());
    for (const std::string& name : layouts) {
        SCOPED_TRACE(name);
        // A new engine for each layout, so that nothing from the previous one is left in the scene
        // when "Layout" is looked up.
        engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
        // The scene text holds a single object made from the layout's template, so the layout is
        // built without the level scene or a player.
        engine.Adopt(engine.ActiveScene(),
                     engine::ReadSceneText(
                         R"({"objects": [{"template": ")" + name + R"(", "name": "Layout"}]})", name));
        engine::Object* layout = engine.ActiveScene().Find("Layout");
        ASSERT_NE(layout, nullptr);
        const std::vector<Road> roads = RoadsOf(*layout);
        ASSERT_GE(roads.size(), 2u) << "a main road and a finish road";
        for (const Road& road : roads)
            ASSERT_GT(road.halfWidth, 1.0f);
        engine::Object* pieces = layout->Find("Scenery")->Find("Pieces");
        ASSERT_NE(pieces, nullptr);
        const std::vector<engine::MeshRenderer*> renderers =
            pieces->GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_GT(renderers.size(), 100u) << "the land along the whole road is dressed";
        float farthestAlong = 0.0f;
        for (engine::MeshRenderer* renderer : renderers) {
            const engine::Object& piece = renderer->GetObject();
            const std::shared_ptr<engine::Mesh>& mesh = renderer->GetMesh();
            ASSERT_NE(mesh, nullptr) << piece.Name();
            // The farthest the piece reaches from its origin across the ground, branches included.
            const engine::Vec3 scale = piece.LossyScale();
            // Height is left out and the scale applied: a vertex at x 1, z 2 with a scale of 2
            // reaches the length of (2, 4), about 4.47. The piece's turn about the upright axis is
            // not needed, as it does not change this distance.
            float reach = 0.0f;
            for (const engine::Vec3& v : mesh->positions)
                reach = std::max(reach, glm::length(engine::Vec2(v.x * scale.x, v.z * scale.z)));
            const engine::Vec3 at = piece.Position();
            for (const Road& road : roads) {
                for (const engine::Vec3& p : road.samples) {
                    // Measured on the ground plane, so a piece standing higher or lower than the
                    // road gets no extra clearance. With a half width of 2 and a reach of 1.5, its
                    // origin must be more than 3.5 from each sample.
                    const float across = glm::length(engine::Vec2(at.x - p.x, at.z - p.z));
                    ASSERT_GT(across, road.halfWidth + reach)
                        << piece.Name() << " at (" << at.x << ", " << at.z << ") stands on a road";
                }
            }
            // Layouts run towards positive z, so the largest z is how far along the scenery goes.
            farthestAlong = std::max(farthestAlong, at.z);
        }
        EXPECT_GT(farthestAlong, roads.front().samples.back().z) << "scenery reaches the end of the roads";
    }
}

}  // namespace
