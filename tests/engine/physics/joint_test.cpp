/*
 * Checks joints between two bodies and between a body and the world by running whole engine frames
 * and measuring how far the joined points drift apart. MakeRagdoll builds the two-body case in a
 * kinematic pose, and a test then lets it go or switches its parts off. An Engine has to exist
 * before any object is made, because the ragdoll looks up the physics world of the running engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object_tree.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using engine::Object;
using engine::Vec3;

// A two-part ragdoll: a torso with a leg hanging from its bottom on a cone-twist joint.
// Both parts are on a layer that ignores itself, as ragdoll parts are.
struct Ragdoll {
    Object* torso;
    Object* leg;
    engine::Joint* joint;
    // The hip seen from each part. The two points coincide while the joint holds, so their
    // distance is the joint's error.
    Vec3 HipOnTorso() const { return torso->TransformPoint({0, -0.5f, 0}); }
    Vec3 HipOnLeg() const { return leg->TransformPoint({0, 0.5f, 0}); }
};

Ragdoll MakeRagdoll(bool nested) {
    auto* world = engine::PhysicsWorld::Find();
    world->SetLayersCollide(3, 3, false);
    Ragdoll ragdoll;
    ragdoll.torso = &Object::Create("Torso");
    ragdoll.torso->SetPosition({0, 5, 0});
    ragdoll.leg = nested ? &Object::Create("Leg", *ragdoll.torso) : &Object::Create("Leg");
    // Set after parenting and in world space, so the leg stands at y 4 whether nested or not. The
    // torso's bottom is at 5 - 0.5 = 4.5 and the leg's top at 4 + 0.5 = 4.5, so the joint starts
    // without a gap.
    ragdoll.leg->SetPosition({0, 4, 0});
    for (Object* part : {ragdoll.torso, ragdoll.leg}) {
        auto& box = part->AddComponent<engine::BoxCollider>();
        box.SetSize({0.4f, 1, 0.4f});
        box.SetLayer(3);
        part->AddComponent<engine::RigidBody>().SetKinematic(true);
    }
    ragdoll.joint = &ragdoll.leg->AddComponent<engine::Joint>();
    ragdoll.joint->SetAnchor({0, 0.5f, 0});
    ragdoll.joint->SetConeLimits(30, 30, 10);
    // Connected last, when both parts already have their bodies and the anchor and limits are set.
    ragdoll.joint->SetConnectedBody(ragdoll.torso->GetComponent<engine::RigidBody>());
    return ragdoll;
}

TEST(Joint, TwoBodyRagdollHoldsTogetherWhenThrown) {
    for (bool nested : {false, true}) {
        // A new engine for each pass, so the second ragdoll doesn't share a world with the first.
        engine::Engine engine({.fixedStep = 1.0 / 60});
        Ragdoll ragdoll = MakeRagdoll(nested);
        ASSERT_TRUE(ragdoll.joint->IsConnected());
        for (Object* part : {ragdoll.torso, ragdoll.leg}) {
            auto* body = part->GetComponent<engine::RigidBody>();
            body->SetKinematic(false);
            body->AddImpulse({0, 6, 3});
        }
        // Only the torso is given spin, so the leg has to be carried along through the joint.
        ragdoll.torso->GetComponent<engine::RigidBody>()->SetAngularVelocity({4, 0, 2});
        float worst = 0.0f;
        // Two seconds of steps. The largest gap of any frame is kept, since a joint that tears and
        // closes again would pass a check made only at the end.
        for (int i = 0; i < 120; ++i) {
            engine.RunFrame();
            worst = std::max(worst, glm::length(ragdoll.HipOnTorso() - ragdoll.HipOnLeg()));
        }
        EXPECT_LT(worst, 0.05f) << (nested ? "nested" : "side by side");
        EXPECT_LT(ragdoll.torso->Position().y, 5.0f);  // it flew and fell
        EXPECT_GT(ragdoll.torso->Position().z, 1.0f);
    }
}

TEST(Joint, JointToTheWorldHangsAHingedBody) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object& door = Object::Create("Door");
    door.SetPosition({0, 2, 0});
    door.AddComponent<engine::BoxCollider>().SetSize({0.2f, 2, 0.2f});
    door.AddComponent<engine::RigidBody>();
    // The hinge sits at the top end and turns about Z; the body starts swinging sideways.
    auto& hinge = door.AddComponent<engine::Joint>();
    // No connected body is set, which ties the joint to the world. The door is 2 high and centred
    // at y 2, so the anchor at its top end is the world point (0, 3, 0).
    hinge.SetKind(engine::JointKind::Hinge);
    hinge.SetAxis({0, 0, 1});
    hinge.SetAnchor({0, 1, 0});
    hinge.SetHingeLimits(-90, 90);
    engine.RunFrame();
    EXPECT_TRUE(hinge.IsConnected());
    door.GetComponent<engine::RigidBody>()->SetVelocity({1, 0, 0});
    for (int i = 0; i < 60; ++i)
        engine.RunFrame();
    // The top end stays where the hinge was made; the door swung about it.
    EXPECT_LT(glm::length(door.TransformPoint({0, 1, 0}) - Vec3(0, 3, 0)), 0.05f);
    EXPECT_GT(std::fabs(door.Position().x), 0.1f);
}

TEST(Joint, WaitsForItsBodiesAndDropsWithThem) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    auto* world = engine.Module<engine::PhysicsWorld>();
    Ragdoll ragdoll = MakeRagdoll(false);
    EXPECT_EQ(world->JointCount(), 1);
    // Switching one body off takes the joint out of the world at once, with no frame in between,
    // and switching it on brings the joint back.
    ragdoll.torso->SetActive(false);
    EXPECT_FALSE(ragdoll.joint->IsConnected());
    EXPECT_EQ(world->JointCount(), 0);
    ragdoll.torso->SetActive(true);
    EXPECT_TRUE(ragdoll.joint->IsConnected());
    engine::Destroy(*ragdoll.torso);
    engine.RunFrame();
    EXPECT_FALSE(ragdoll.joint->IsConnected());
}

}  // namespace
