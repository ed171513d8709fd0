/*
 * Plays the finish flags inside a full game and feeds broken layout files to a bare engine. The
 * first test lets a run pass the flags, waits for the camera to be hung under the finish point and
 * then checks that both camera and flags have come to rest. The second loads one faulty layout
 * after another and expects a ContentError whose file, object path and field lead straight to the
 * fault.
 */
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "gameplay/finish/camera_controller.h"
#include "gameplay/finish/finish_flags.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"

namespace {

using velkar_test::LevelFixture;
using velkar_test::TestLayout;

TEST(FinishFlagsTest, PassingThemRaisesTheFlagsAndTheCameraEndsInTheFinishView) {
    auto layout = std::make_shared<TestLayout>(20.0f, 30.0f);
    layout->FinishFlags();
    LevelFixture game({.layout = layout});
    game.StartGame();
    Velkar::FinishFlags* flags =
        game.Manager().CurrentLevel()->GetObject().GetComponentInChildren<Velkar::FinishFlags>();
    ASSERT_NE(flags, nullptr);
    engine::Object& camera = game.Manager().CameraController()->camera->GetObject();
    engine::Object& view = *game.Manager().CameraController()->finishPoint;
    game.Tap();
    // The change of parent only marks the start of the glide, so the 61 frames after it, just over
    // a second at 60 a second, let the move end before the pose is compared.
    ASSERT_TRUE(game.RunUntil([&] { return camera.Parent() == &view; }, 60 * 5));
    game.Frames(61);
    EXPECT_NEAR(glm::length(camera.Position() - view.Position()), 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value: a dot product
    // of 1 or -1 both mean equal.
    EXPECT_NEAR(std::abs(glm::dot(camera.Rotation(), view.Rotation())), 1.0f, 1e-5f);
    for (const auto& flag : flags->flags)
        EXPECT_NEAR(std::abs(glm::dot(flag->LocalRotation(), engine::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

struct BadLayout {
    const char* what;
    std::string json;
    std::string objectPath;
    std::string field;
};

TEST(LayoutFileTest, ABrokenLayoutIsRefusedNamingTheFileTheObjectAndTheField) {
    // Faults in the JSON itself are named by their key, such as components[0].type, while a
    // reference left unset is named by component and field, such as Level.startPlayerPathFollower.
    // In the last case id 3 satisfies both of the Level's references, so the follower's own
    // missing target is what gets reported.
    const std::vector<BadLayout> cases = {
        {"unknown component",
         R"({"name": "L", "components": [{"type": "Level"}], "children": [{"name": "Rock", "components": [{"type": "Boulder"}]}]})",
         "L/Rock", "components[0].type"},
        {"bad reference",
         R"({"name": "L", "components": [{"type": "Level", "startPlayerPathFollower": 42}]})", "L",
         "startPlayerPathFollower"},
        {"missing road",
         R"({"name": "L", "components": [{"type": "Level"}], "children": [{"name": "Point", "id": 7}]})", "L",
         "Level.startPlayerPathFollower"},
        {"road without a curve",
         R"({"name": "L", "components": [{"type": "Level", "startPlayerPathFollower": 3, "finalPoint": 3}],
             "children": [{"name": "MainRoad", "children": [{"name": "Follower", "id": 3,
                           "components": [{"type": "PlayerPathFollower"}]}]}]})",
         "L/MainRoad/Follower", "PlayerPathFollower.target"},
    };
    for (const BadLayout& bad : cases) {
        SCOPED_TRACE(bad.what);
        velkar_test::TempContent files;
        files.Write("Bad.json", bad.json);
        engine::EngineOptions options;
        options.fixedStep = 1.0 / 60;
        options.dataDir = files.Dir();
        options.settings["audio"] = "virtual";
        options.settings["testLayout"] = (files.Root() / "Bad.json").string();
        engine::Engine engine(options);
        try {
            engine.LoadScene("InitScene");
            // The error may come from loading the scene or from a later frame, so both stand
            // inside the try. 600 frames are ten seconds at this step.
            for (int frame = 0; frame < 600; ++frame)
                engine.RunFrame();
            // This records a failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "the layout was accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(error.File().find("Bad.json"), std::string::npos) << error.what();
            EXPECT_EQ(error.ObjectPath(), bad.objectPath) << error.what();
            EXPECT_EQ(error.Field(), bad.field) << error.what();
        }
    }
}

}  // namespace
