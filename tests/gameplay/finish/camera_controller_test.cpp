/*
 * Checks a camera rig in two stages: following its target, then gliding to a fixed finish view.
 * The rig is wired while inactive and then switched on, so the controller starts with its
 * references set.
 */
#include "gameplay/finish/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace {

TEST(CameraControllerTest, TakesAShareOfTheSidewaysOffsetAndGlidesIntoTheFinishView) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    engine::Object& player = engine::Object::Create("Player");
    player.SetPosition({1.7f, 0.5f, 40.0f});
    engine::Object& rig = engine::Object::Create("Rig");
    rig.SetActive(false);
    auto& controller = rig.AddComponent<Velkar::CameraController>();
    engine::Object& cameraObject = engine::Object::Create("Camera", rig);
    cameraObject.SetLocalPosition({0, 6, -8});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    engine::Object& view = engine::Object::Create("FinishView", rig);
    view.SetLocalPosition({5, 3, -3});
    view.SetLocalEulerAngles({15, -50, 0});
    controller.target = &player;
    controller.camera = &camera;
    controller.finishPoint = &view;
    rig.SetActive(true);
    engine.RunFrame();
    // Three tenths of the sideways offset: 1.7 * 0.3 = 0.51. Height and depth are followed in
    // full.
    EXPECT_NEAR(rig.LocalPosition().x, 0.51f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.LocalPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(rig.LocalPosition().z, 40.0f);

    controller.ChangeToFinishPoint();
    // The camera changes parent at once; its position catches up over the next frames.
    EXPECT_EQ(cameraObject.Parent(), &view);
    // Just over one second at 60 frames a second.
    for (int frame = 0; frame < 61; ++frame)
        engine.RunFrame();
    const engine::Vec3 offset = cameraObject.Position() - view.Position();
    EXPECT_NEAR(glm::length(offset), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(cameraObject.Rotation(), view.Rotation())), 1.0f, 1e-5f);
}

}  // namespace
