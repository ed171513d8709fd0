/*
 * Checks how a rigid body and its object's transform drive each other, comparing positions after a
 * number of 1/60 s frames with values worked out by hand. A kinematic body takes its pose from the
 * transform, while a dynamic one writes its simulated pose back to it. Moving the transform of a
 * dynamic body by hand places the body there. Each test makes its own Engine before its objects,
 * so the counts and contacts are those of that test alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Object;
using engine::Vec3;

TEST(RigidBody, KinematicFollowsItsTransformAndIgnoresGravityAndImpulses) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object& part = Object::Create("Part");
    part.AddComponent<engine::CapsuleCollider>();
    auto& body = part.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.AddImpulse({0, 100, 0});
    // The last pass has i = 29, which puts the part at x 2.9. Velocity stays zero even though the
    // part moves between frames and was given an impulse.
    for (int i = 0; i < 30; ++i) {
        part.SetPosition({0.1f * static_cast<float>(i), 2, 0});
        engine.RunFrame();
    }
    EXPECT_EQ(part.Position(), Vec3(2.9f, 2, 0));
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
}

TEST(RigidBody, SwitchedToDynamicWithAnImpulseFliesTheBallisticPath) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object& parent = Object::Create("Ragdoll");
    parent.SetPosition({0, 1, 0});
    // A raised and turned parent makes local and world space differ, so an impulse or pose taken
    // in the wrong space would show up in the path below.
    parent.SetEulerAngles({0, 90, 0});
    Object& part = Object::Create("Pelvis", parent);
    part.SetLocalPosition({0, 1, 0});
    part.AddComponent<engine::BoxCollider>();
    auto& body = part.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetMass(2.0f);
    // One frame as a kinematic body first, so the switch is made on a body that has already been
    // through a step.
    engine.RunFrame();

    const Vec3 start = part.Position();
    const engine::Quat rotation = part.Rotation();
    body.SetKinematic(false);
    EXPECT_EQ(part.Position(), start);  // the switch keeps the pose
    body.AddImpulse({2, 12, 4});        // 2 kg: 1, 6, 2 m/s
    // The impulse shows in the velocity at once, before another step runs: 12 / 2 kg = 6 m/s.
    EXPECT_NEAR(body.Velocity().y, 6.0f, 1e-4f);

    const Vec3 v0{1, 6, 2};
    const Vec3 g{0, -9.81f, 0};
    for (int frame = 1; frame <= 60; ++frame) {
        engine.RunFrame();
        float t = static_cast<float>(frame) / 60.0f;
        // At frame 60 t is 1, so the expected height is start + 6 - 4.905. The drift named below
        // is then 9.81 / 60 / 2, about 0.08, which is why 0.1 is allowed.
        Vec3 expected = start + v0 * t + 0.5f * g * t * t;
        // A fixed-step integrator drifts by at most g·dt·t/2 from the closed form.
        ASSERT_LT(glm::length(part.Position() - expected), 0.1f) << "after " << frame << " steps";
    }
    // A central impulse gives no spin.
    EXPECT_LT(glm::length(body.AngularVelocity()), 1e-3f);
    // A dot product of 1 between unit quaternions means the same rotation.
    EXPECT_NEAR(glm::dot(part.Rotation(), rotation), 1.0f, 1e-4f);
    EXPECT_EQ(part.Parent(), &parent);
}

TEST(RigidBody, DynamicBodyRestsOnTheGroundAndTeleportsWhenMoved) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object& ground = Object::Create("Ground");
    ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    // Half the height below zero puts the top face at y 0, so a resting ball of radius 0.5 has its
    // centre at 0.5.
    ground.SetPosition({0, -0.5f, 0});
    Object& ball = Object::Create("Ball");
    ball.SetPosition({0, 3, 0});
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::RigidBody>();
    for (int i = 0; i < 180; ++i)
        engine.RunFrame();
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);

    // One step of gravity from rest lowers the ball by only about 0.003, so a height above 3.9
    // shows it started from the new place.
    ball.SetPosition({5, 4, 0});
    engine.RunFrame();
    EXPECT_NEAR(ball.Position().x, 5.0f, 1e-3f);
    EXPECT_GT(ball.Position().y, 3.9f);
}

TEST(RigidBody, DynamicBodyLandsOnAVolumeOfALevelPlacedAtOnce) {
    // A level's solid volumes that never move, all placed in one frame.
    engine::Engine engine({.fixedStep = 1.0 / 60});
    // The blocks are 1 wide and 3 apart, which leaves gaps of 2. The ball is dropped over the
    // middle of block 123, and would fall past the row if that block were missing from the world.
    for (int i = 0; i < 300; ++i) {
        Object& block = Object::Create("Block");
        block.SetPosition({0, -0.5f, 3.0f * static_cast<float>(i)});
        block.AddComponent<engine::BoxCollider>();
    }
    engine.RunFrame();
    Object& ball = Object::Create("Ball");
    ball.SetPosition({0, 3, 3.0f * 123});
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::RigidBody>();
    for (int i = 0; i < 180; ++i)
        engine.RunFrame();
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball.Position().z, 3.0f * 123, 0.05f);
}

TEST(RigidBody, ManyBodiesRestingAtOnceAllLand) {
    // More touching pairs than the world keeps room for up front: the rest come from the heap.
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object& ground = Object::Create("Ground");
    ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    ground.SetPosition({0, -0.5f, 0});
    std::vector<Object*> balls;
    for (int i = 0; i < 100; ++i) {
        Object& ball = Object::Create("Ball");
        // A 10 by 10 grid from -7 to 6.5, well inside the ground. At 1.5 apart the balls, 1
        // across, don't touch, so each one rests on the ground alone.
        ball.SetPosition({1.5f * static_cast<float>(i % 10) - 7, 2, 1.5f * static_cast<float>(i / 10) - 7});
        ball.AddComponent<engine::SphereCollider>();
        ball.AddComponent<engine::RigidBody>();
        balls.push_back(&ball);
    }
    for (int i = 0; i < 120; ++i)
        engine.RunFrame();
    for (const Object* ball : balls)
        ASSERT_NEAR(ball->Position().y, 0.5f, 0.05f)
            << "ball at " << ball->Position().x << ", " << ball->Position().z;
    for (Object* ball : balls)
        engine::Destroy(*ball);
    // Runs a frame after a hundred resting bodies were destroyed together. Nothing is checked
    // afterwards; the frame only has to get through.
    engine.RunFrame();
}

TEST(RigidBody, SwitchingTheBodyOffLeavesItsCollidersFollowingTheTransform) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    auto* world = engine.Module<engine::PhysicsWorld>();
    Object& crate = Object::Create("Crate");
    crate.AddComponent<engine::BoxCollider>();
    auto& body = crate.AddComponent<engine::RigidBody>();
    EXPECT_EQ(world->BodyCount(), 1);
    // The body leaves the world at once while its collider stays, so the crate no longer falls.
    // Enabling it again lets gravity act from the next frame.
    body.SetEnabled(false);
    EXPECT_EQ(world->BodyCount(), 0);
    EXPECT_EQ(world->ColliderCount(), 1);
    for (int i = 0; i < 30; ++i)
        engine.RunFrame();
    EXPECT_EQ(crate.Position(), Vec3(0.0f));
    body.SetEnabled(true);
    engine.RunFrame();
    EXPECT_LT(crate.Position().y, 0.0f);
}

}  // namespace
