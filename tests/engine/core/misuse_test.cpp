// Code that breaks a call's contract is told so where it happens (docs/code_rules.md).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/resources.h"
#include "engine/core/slot_array.h"
#include "engine/net/network.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/haptics_package.h"
#include "engine/sdk/social_network_sdk.h"
#include "support/fixed_step_options.h"
#include "support/misuse.h"

namespace {

using engine::Object;

// A misuse and, after it, what a release build must still find (the call changed nothing).
struct IgnoredMisuse {
    const char* call;
    // Makes the wrong call and checks the state in the same function, so a build that carries on
    // after the call goes straight into the checks.
    std::function<void()> misuseThenCheck;
    // A fragment of the expected report, not the whole of it: "is outside the 1x1 texture" starts
    // in the middle of a sentence.
    const char* message;
};

TEST(Misuse, ACallThatCanBeIgnoredStopsACheckedBuildAndChangesNothingInRelease) {
    // One engine serves all the cases, since Object::Create and PhysicsWorld::Find need it
    // running. Objects made by one case are still in the scene for the next, so a case should look
    // only at what it made itself.
    engine::Engine running{velkar_test::FixedStepOptions()};
    const IgnoredMisuse cases[] = {
        {"Object::SetParent",
         [] {
             Object& parent = Object::Create("Parent");
             Object& child = Object::Create("Child", parent);
             // Accepting this would close a loop in the tree: each object would be the other's
             // parent, and a walk up to the root would never end.
             parent.SetParent(&child, true);
             EXPECT_EQ(parent.Parent(), nullptr);
             EXPECT_EQ(child.Parent(), &parent);
         },
         "cannot parent 'Parent' under itself"},
        {"Collider::SetLayer",
         [] {
             auto& box = Object::Create("Box").AddComponent<engine::BoxCollider>();
             // A valid layer is set first, so the check can tell "left as it was" from "reset to a
             // default".
             box.SetLayer(4);
             // kLayerCount is 32, one past the last valid layer, 31.
             box.SetLayer(engine::PhysicsWorld::kLayerCount);
             EXPECT_EQ(box.Layer(), 4);
         },
         "layer 32 on 'Box' is outside 0 to 31"},
        {"CapsuleCollider::SetDirection",
         [] {
             auto& capsule = Object::Create("Capsule").AddComponent<engine::CapsuleCollider>();
             capsule.SetDirection(2);
             // Direction 2 has just been accepted, so 3 is the nearest value above the range.
             capsule.SetDirection(3);
             EXPECT_EQ(capsule.Direction(), 2);
         },
         "direction 3 on 'Capsule' is not 0"},
        {"PhysicsWorld::SetLayersCollide",
         [] {
             engine::PhysicsWorld& world = *engine::PhysicsWorld::Find();
             // Just one of the two layers is wrong. The check then looks at layer 0 with itself,
             // the pair a careless fallback from -1 to 0 would have switched off.
             world.SetLayersCollide(-1, 0, false);
             EXPECT_TRUE(world.LayersCollide(0, 0));
         },
         "layers -1 and 0 are not both within 0 to 31"},
        {"PhysicsWorld::LayersCollide",
         [] { EXPECT_FALSE(engine::PhysicsWorld::Find()->LayersCollide(0, 32)); },
         "layers 0 and 32 are not both within 0 to 31"},
        {"Renderer::SetSharedMaterial",
         [] {
             auto& renderer = Object::Create("Crate").AddComponent<engine::MeshRenderer>();
             // The new renderer has no slots, and a count still at 0 shows that the refused call
             // did not grow the list.
             renderer.SetSharedMaterial(-1, engine::Material::Default());
             EXPECT_EQ(renderer.MaterialCount(), 0);
         },
         "no material slot -1 on 'Crate'"},
        {"Texture::PixelAt",
         [] {
             const auto texture = engine::Texture::Solid(engine::Color::White());
             // A 1x1 texture has just pixel (0, 0). The texture is opaque white, so an alpha of 0
             // shows the lookup did not clamp to the nearest pixel.
             EXPECT_EQ(texture->PixelAt(1, 0).a, 0.0f);  // transparent: no pixel
         },
         "is outside the 1x1 texture"},
        {"Mesh::GetSubMesh",
         [] {
             engine::Mesh mesh;
             mesh.submeshes = {{0, 3}};
             // The mesh has submesh 0 with 3 indices. Asking for 1 gives an empty submesh, so a
             // caller looping over its indices does nothing.
             EXPECT_EQ(mesh.GetSubMesh(1).indexCount, 0);
         },
         "no submesh 1 in a mesh with 1"},
        {"Destroy of an object outside a running scene",
         [] {
             // Built directly on the stack rather than through Object::Create, so no scene holds
             // it and its lifetime ends with this block. Destroy has to leave it alone.
             Object loose("Loose");
             engine::Destroy(loose);
             EXPECT_FALSE(loose.IsDestroyed());
         },
         "'Loose' is not in a running scene"},
        {"Destroy of a component outside a running scene",
         [] {
             Object loose("Loose");
             auto& box = loose.AddComponent<engine::BoxCollider>();
             engine::Destroy(box);
             // The component shares its object's standing: as the object is in no scene, the
             // component must stay alive too.
             EXPECT_TRUE(box.IsAlive());
         },
         "a component of 'Loose' is not in a running scene"},
    };
    for (const IgnoredMisuse& misuse : cases) {
        SCOPED_TRACE(misuse.call);
        EXPECT_MISUSE(misuse.misuseThenCheck(), misuse.message);
    }
}

TEST(Misuse, TakingAnItemOutOfTheWrongSlotArrayLeavesBothArraysAsTheyWere) {
    struct Item {
        // SlotArray writes an item's position here through the member pointer, so after Add the
        // first item of an array reads 0 instead of -1.
        int slot = -1;
    };
    using Items = engine::SlotArray<Item, &Item::slot>;
    Item first, second;
    Items one, other;
    one.Add(first);
    other.Add(second);
    // Both items sit at slot 0 of their own array, so the slot number alone cannot tell them
    // apart. A Remove that went by the number would take out `first` instead; it has to compare
    // the item stored there.
    EXPECT_MISUSE(one.Remove(second), "the item at slot 0 is listed in another array");
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(second.slot, 0);
}

// Has no VELKAR_REFLECT block, so there is no field list for LoadRecord to fill it by.
struct Unregistered {};

// Calls that return a reference or an index have nothing to give back: they stop every build.
TEST(Misuse, ACallWithNothingToReturnStopsEveryBuild) {
    // The threadsafe style runs the test program anew for each death check instead of continuing
    // from a plain fork, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // These two come before `bare` is made, as they need a moment with no engine running.
    EXPECT_DEATH((void)engine::Engine::Current(), "no engine is running");
    EXPECT_DEATH((void)engine::Network::Current(), "no engine is running");
    {
        engine::Engine bare{{.installModules = false}};
        EXPECT_DEATH(engine::Engine{{.installModules = false}}, "only one engine runs at a time");
        EXPECT_DEATH((void)engine::Random::Index(0), "an index into nothing");
        // The same call as before the block, but now an engine runs without that facility, so the
        // report has to name the facility instead.
        EXPECT_DEATH((void)engine::Network::Current(), "the running engine has no network facility");
        EXPECT_DEATH((void)engine::AnalyticsSdk::Current(), "the running engine has no analytics SDK");
        EXPECT_DEATH((void)engine::HapticsPackage::Current(), "the running engine has no haptics package");
        EXPECT_DEATH((void)engine::SocialNetworkSdk::Current(),
                     "the running engine has no social-network SDK");
        Object& crate = Object::Create("Crate");
        // Collider has type information, so the lookup succeeds and it is the making of the
        // component that is refused.
        EXPECT_DEATH((void)crate.AddComponent(*engine::TypeOf<engine::Collider>()),
                     "Collider' on 'Crate' cannot be made");
        // The whole statement runs in the child process, so the renderer is never added to this
        // process's crate.
        EXPECT_DEATH((void)crate.AddComponent<engine::MeshRenderer>().GetMaterial(-1),
                     "no material slot -1 on 'Crate'");
        Unregistered record;
        EXPECT_DEATH(engine::Resources::LoadRecord("PhysicsSettings", record),
                     "the record type for resource 'PhysicsSettings' is not registered");
    }
}

}  // namespace
