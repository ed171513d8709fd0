#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_tree.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "support/temp_content.h"

namespace {

using engine::Object;
using engine::Vec3;

// Writes "receiver<-other" for every OnTriggerEnter it gets.
struct ContactLog : engine::Component {
    std::vector<std::string>* lines = nullptr;
    std::function<void(engine::Collider&)> onEnter;
    void OnTriggerEnter(engine::Collider& other) override {
        lines->push_back(GetObject().Name() + "<-" + other.GetObject().Name());
        if (onEnter) onEnter(other);
    }
};

class TriggerContact : public ::testing::Test {
protected:
    engine::Engine engine{{.fixedStep = 1.0 / 60}};
    std::vector<std::string> lines;

    template <class C = engine::BoxCollider>
    C& Make(const std::string& name, const Vec3& position, bool trigger) {
        Object& object = Object::Create(name);
        object.SetPosition(position);
        auto& collider = object.AddComponent<C>();
        collider.SetTrigger(trigger);
        object.AddComponent<ContactLog>().lines = &lines;
        return collider;
    }
    std::vector<std::string> Frame() {
        lines.clear();
        engine.RunFrame();
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TriggerContact, FiresOncePerNewContactOnBothSidesAndAgainAfterLeaving) {
    Make("Crystal", {0, 0, 0}, true);
    auto& player = Make<engine::SphereCollider>("Player", {5, 0, 0}, false);
    EXPECT_EQ(Frame(), Lines{});

    player.GetObject().SetPosition({0.6f, 0, 0});  // overlaps the unit box
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Player", "Player<-Crystal"}));
    EXPECT_EQ(Frame(), Lines{});  // still touching: no new contact
    EXPECT_EQ(engine.Module<engine::PhysicsWorld>()->ContactCount(), 1);

    player.GetObject().SetPosition({3, 0, 0});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(engine.Module<engine::PhysicsWorld>()->ContactCount(), 0);
    player.GetObject().SetPosition({0, 0.2f, 0});
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Player", "Player<-Crystal"}));
}

TEST_F(TriggerContact, TwoTriggersMeetButTwoSolidVolumesDoNot) {
    Make("A", {0, 0, 0}, true);
    Make("B", {0.5f, 0, 0}, true);
    Make("C", {10, 0, 0}, false);
    Make("D", {10.5f, 0, 0}, false);
    EXPECT_EQ(Frame(), (Lines{"A<-B", "B<-A"}));
}

TEST_F(TriggerContact, SwitchedOffColliderLeavesContactsAtOnceAndStartsANewOneWhenBack) {
    Make("Flag", {0, 0, 0}, true);
    auto& player = Make("Player", {0.5f, 0, 0}, false);
    EXPECT_EQ(Frame(), (Lines{"Flag<-Player", "Player<-Flag"}));
    player.SetEnabled(false);
    EXPECT_FALSE(player.IsInWorld());
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(Frame(), Lines{});
    player.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"Flag<-Player", "Player<-Flag"}));
}

TEST_F(TriggerContact, AVolumeInTheRemovedOnesPlaceStartsItsOwnContactAndContactsBeginInTheOrderTheyCame) {
    Make("Flag", {0, 0, 0}, true);
    auto& first = Make("First", {0.9f, 0, 0}, true);
    auto& probe = Make("Probe", {9, 0, 0}, true);
    EXPECT_EQ(Frame(), (Lines{"Flag<-First", "First<-Flag"}));
    first.SetEnabled(false);
    Make("Second", {0.9f, 0, 0}, true);
    EXPECT_EQ(Frame(), (Lines{"Flag<-Second", "Second<-Flag"}));
    // The one that came later (and may take the room the world kept for the removed one)
    // begins after.
    Make("Third", {-0.5f, 0, -0.9f}, true);
    probe.GetObject().SetPosition({-0.5f, 0, 0.9f});
    EXPECT_EQ(Frame(), (Lines{"Flag<-Probe", "Probe<-Flag", "Flag<-Third", "Third<-Flag"}));
}

TEST_F(TriggerContact, ColliderSwitchedOffByAHandlerGetsNoMoreCalls) {
    // The player's handler kills the enemy: the enemy's volume is off before its side runs.
    auto& player = Make("Player", {0, 0, 0}, true);
    auto& enemy = Make("Enemy", {0.5f, 0, 0}, false);
    Make("Enemy2", {-0.5f, 0, 0}, false);
    player.GetObject().GetComponent<ContactLog>()->onEnter = [&](engine::Collider& other) {
        if (&other == &enemy) enemy.SetEnabled(false);
    };
    EXPECT_EQ(Frame(), (Lines{"Player<-Enemy", "Player<-Enemy2", "Enemy2<-Player"}));
}

TEST_F(TriggerContact, InactiveObjectsGetNothingAndMeetAgainWhenActive) {
    auto& crystal = Make("Crystal", {0, 0, 0}, true);
    Make("Player", {0.5f, 0, 0}, false);
    crystal.GetObject().SetActive(false);
    EXPECT_EQ(Frame(), Lines{});
    crystal.GetObject().SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Player", "Player<-Crystal"}));

    // A destroyed object reads as gone at once, even before the end of the frame.
    Make("Late", {20, 0, 0}, true).GetObject().SetPosition({0, 0.5f, 0});
    auto& doomed = Make("Doomed", {0, -0.5f, 0}, true);
    engine::Destroy(doomed.GetObject());
    EXPECT_EQ(Frame(), (Lines{"Late<-Player", "Player<-Late", "Crystal<-Late", "Late<-Crystal"}));
}

TEST_F(TriggerContact, OtherIsTheColliderOfABodyThatTouched) {
    // Two volumes on one kinematic body: the contact names the one that entered.
    Object& player = Object::Create("Player");
    player.AddComponent<engine::RigidBody>().SetKinematic(true);
    auto& feet = player.AddComponent<engine::BoxCollider>();
    feet.SetCenter({0, -2, 0});
    auto& head = player.AddComponent<engine::BoxCollider>();
    head.SetCenter({0, 2, 0});
    auto& trigger = Make("Coin", {0, 2.5f, 0}, true);
    engine::Collider* seen = nullptr;
    trigger.GetObject().GetComponent<ContactLog>()->onEnter = [&](engine::Collider& other) { seen = &other; };
    EXPECT_EQ(Frame(), Lines{"Coin<-Player"});
    EXPECT_EQ(seen, &head);
    EXPECT_EQ(seen->AttachedRigidBody(), player.GetComponent<engine::RigidBody>());

    // The body moves with its transform: now the feet touch the coin's volume.
    player.SetPosition({0, 4.4f, 0});
    EXPECT_EQ(Frame(), Lines{"Coin<-Player"});
    EXPECT_EQ(seen, &feet);
}

TEST_F(TriggerContact, LayersThatIgnoreEachOtherNeverMeet) {
    auto* world = engine.Module<engine::PhysicsWorld>();
    world->SetLayersCollide(3, 0, false);
    auto& ragdoll = Make("Ragdoll", {0, 0, 0}, false);
    ragdoll.SetLayer(3);
    Make("Enemy", {0.5f, 0, 0}, true);
    auto& road = Make("Road", {0, -0.5f, 0}, true);
    road.SetLayer(1);
    EXPECT_EQ(Frame(), (Lines{"Road<-Ragdoll", "Ragdoll<-Road", "Enemy<-Road", "Road<-Enemy"}));
    EXPECT_FALSE(world->LayersCollide(0, 3));
    EXPECT_TRUE(world->LayersCollide(3, 1));
}

TEST_F(TriggerContact, TriggerMovingOntoARoadSurfaceMeetsTheMesh) {
    // A 10 m square of road in two triangles; a body-less trigger drops through it.
    Object& road = Object::Create("Road");
    auto& surface = road.AddComponent<engine::MeshCollider>();
    surface.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    road.AddComponent<ContactLog>().lines = &lines;
    ASSERT_TRUE(surface.IsInWorld());
    auto& crystal = Make<engine::SphereCollider>("Crystal", {2, 1, 2}, true);
    EXPECT_EQ(Frame(), Lines{});
    crystal.GetObject().SetPosition({2, 0.3f, 2});
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Road", "Road<-Crystal"}));

    // A broken list is refused with a message naming the object, and leaves the world.
    engine::LogCapture capture;
    surface.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(surface.IsInWorld());
    EXPECT_TRUE(capture.Contains("MeshCollider on 'Road'"));
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TriggerContact, ScaleSizesTheVolume) {
    auto& crystal = Make("Crystal", {0, 0, 0}, true);
    Make("Player", {1.5f, 0, 0}, false);
    EXPECT_EQ(Frame(), Lines{});
    crystal.GetObject().SetLocalScale({3.5f, 1, 1});  // half width 1.75 reaches the player's box
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Player", "Player<-Crystal"}));
}

TEST_F(TriggerContact, AVolumeFollowsWhenOnlyItsParentMoves) {
    auto* world = engine.Module<engine::PhysicsWorld>();
    Object& carrier = Object::Create("Carrier");
    auto& crystal = Make("Crystal", {0, 0, 0}, true);
    crystal.GetObject().SetParent(&carrier, true);
    Make("Player", {10, 0, 0}, false);
    EXPECT_EQ(Frame(), Lines{});
    carrier.SetPosition({9.5f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Player", "Player<-Crystal"}));
    // Both at rest: the contact lasts without firing again.
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 1);
    carrier.SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 0);
}

TEST_F(TriggerContact, ARowPlacedAtOnceMeetsItsNeighboursAndForgetsTheRemovedOnes) {
    // As a level places its volumes: all in one frame, in road order, each touching the next.
    auto* world = engine.Module<engine::PhysicsWorld>();
    constexpr int kCount = 300;
    std::vector<engine::BoxCollider*> row;
    for (int i = 0; i < kCount; ++i)
        row.push_back(&Make("Gate" + std::to_string(i), {0, 0, 0.9f * static_cast<float>(i)}, true));
    Frame();
    EXPECT_EQ(world->ContactCount(), kCount - 1);
    for (int i = 1; i < kCount; i += 2)
        engine::Destroy(row[static_cast<std::size_t>(i)]->GetObject());
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 0);
    EXPECT_EQ(world->ColliderCount(), kCount / 2);
}

TEST_F(TriggerContact, VolumesPlacedAtRestMeetWhatMovesThroughThemAndMoveThemselves) {
    // A level's volumes join resting; the player runs through them, and one of them is moved
    // later onto another resting one.
    constexpr int kCount = 200;
    std::vector<engine::BoxCollider*> row;
    for (int i = 0; i < kCount; ++i)
        row.push_back(&Make("Enemy" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i)}, true));
    auto& player = Make<engine::SphereCollider>("Player", {0, 0, -5}, false);
    Frame();
    int met = 0;
    for (int i = 0; i < kCount; ++i) {
        player.GetObject().SetPosition({0, 0, 3.0f * static_cast<float>(i)});
        const Lines lines = Frame();
        met += lines == Lines{"Enemy" + std::to_string(i) + "<-Player", "Player<-Enemy" + std::to_string(i)};
    }
    EXPECT_EQ(met, kCount);
    player.GetObject().SetPosition({50, 0, 0});
    Frame();
    row[10]->GetObject().SetPosition({0, 0, 3.0f * 11 + 0.5f});
    EXPECT_EQ(Frame(), (Lines{"Enemy10<-Enemy11", "Enemy11<-Enemy10"}));
}

TEST_F(TriggerContact, VolumesAddedToALevelAtRestMeetTheOldOnesAndEachOther) {
    auto* world = engine.Module<engine::PhysicsWorld>();
    for (int i = 0; i < 300; ++i)
        Make("Gate" + std::to_string(i), {0, 0, 0.9f * static_cast<float>(i)}, true);
    Frame();
    ASSERT_EQ(world->ContactCount(), 299);
    // A few more in a later frame: one touching the first gate, two touching each other.
    Make("Late", {0, 0, -0.8f}, true);
    Make("PairA", {5, 0, 0}, true);
    Make("PairB", {5.5f, 0, 0}, true);
    EXPECT_EQ(Frame(), (Lines{"Gate0<-Late", "Late<-Gate0", "PairA<-PairB", "PairB<-PairA"}));
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 301);
}

TEST_F(TriggerContact, ASecondLevelPlacedAtOnceMeetsTheFirstAndBothTakeSingleVolumesAfter) {
    // Two long rows placed a frame apart, each of triggers touching the next (the second one
    // goes on where the first ends), with a row of solid rocks beside them that never meet.
    auto* world = engine.Module<engine::PhysicsWorld>();
    constexpr int kRow = 300;
    auto name = [](const char* kind, int i) { return kind + std::to_string(i); };
    std::vector<Object*> gates;
    auto placeRow = [&](int first) {
        for (int i = first; i < first + kRow; ++i) {
            const float z = 0.9f * static_cast<float>(i);
            gates.push_back(&Make(name("Gate", i), {0, 0, z}, true).GetObject());
            Make(name("Rock", i), {10, 0, z}, false);
        }
    };
    placeRow(0);
    EXPECT_EQ(Frame().size(), 2u * (kRow - 1));
    placeRow(kRow);
    Make("Boulder", {0, 0, 0.9f * 10}, false);  // a solid one among the first row's gates
    const Lines second = Frame();
    // Its own contacts, the one with the first row and the boulder's three.
    EXPECT_EQ(second.size(), 2u * kRow + 6);
    for (const char* line : {"Gate299<-Gate300", "Gate9<-Boulder", "Gate10<-Boulder", "Gate11<-Boulder"})
        EXPECT_NE(std::find(second.begin(), second.end(), line), second.end()) << line;
    const int contacts = 2 * kRow - 1 + 3;
    EXPECT_EQ(world->ContactCount(), contacts);

    // Single volumes: one among the rocks of the first row, one taking a gate's place in each.
    Make("Probe", {10, 0, 0.9f * 150}, true);
    EXPECT_EQ(Frame(), (Lines{"Probe<-Rock149", "Rock149<-Probe", "Probe<-Rock150", "Rock150<-Probe",
                              "Probe<-Rock151", "Rock151<-Probe"}));
    engine::Destroy(*gates[100]);
    engine::Destroy(*gates[450]);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), contacts - 4 + 3);
    Make("Late", {0, 0, 0.9f * 100}, true);
    Make("Later", {0, 0, 0.9f * 450}, true);
    EXPECT_EQ(Frame(), (Lines{"Gate99<-Late", "Late<-Gate99", "Gate101<-Late", "Late<-Gate101",
                              "Gate449<-Later", "Later<-Gate449", "Gate451<-Later", "Later<-Gate451"}));
    EXPECT_EQ(world->ContactCount(), contacts + 3);

    // Moved, a gate leaves its row for the rocks; all of it goes and comes back with its layer.
    gates[200]->SetPosition({10, 0, 0.9f * 200 + 0.45f});
    EXPECT_EQ(Frame(),
              (Lines{"Gate200<-Rock200", "Rock200<-Gate200", "Gate200<-Rock201", "Rock201<-Gate200"}));
    EXPECT_EQ(world->ContactCount(), contacts + 3);
    world->SetLayersCollide(0, 0, false);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 0);
    world->SetLayersCollide(0, 0, true);
    EXPECT_EQ(Frame().size(), 2u * static_cast<std::size_t>(contacts + 3));
}

TEST_F(TriggerContact, ChangedLayersReachVolumesAtRest) {
    auto* world = engine.Module<engine::PhysicsWorld>();
    world->SetLayersCollide(2, 3, false);
    Make("A", {0, 0, 0}, true).SetLayer(2);
    Make("B", {0.5f, 0, 0}, true).SetLayer(3);
    EXPECT_EQ(Frame(), Lines{});
    world->SetLayersCollide(2, 3, true);
    EXPECT_EQ(Frame(), (Lines{"A<-B", "B<-A"}));
    world->SetLayersCollide(2, 3, false);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 0);
    world->SetLayersCollide(2, 3, true);
    EXPECT_EQ(Frame(), (Lines{"A<-B", "B<-A"}));
}

TEST_F(TriggerContact, AVolumePlacedOnTheRoadMeetsItOnceUntilTheRoadIsSwitchedOff) {
    Object& road = Object::Create("Road");
    auto& surface = road.AddComponent<engine::MeshCollider>();
    surface.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    road.AddComponent<ContactLog>().lines = &lines;
    EXPECT_EQ(Frame(), Lines{});
    Make<engine::SphereCollider>("Crystal", {2, 0.3f, 2}, true);
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Road", "Road<-Crystal"}));
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(engine.Module<engine::PhysicsWorld>()->ContactCount(), 1);
    surface.SetEnabled(false);
    EXPECT_EQ(Frame(), Lines{});
    surface.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"Crystal<-Road", "Road<-Crystal"}));
}

TEST_F(TriggerContact, AVolumeAtRestThatGetsABodyMovesWithItAndRestsAgainWithoutIt) {
    auto* world = engine.Module<engine::PhysicsWorld>();
    Make("Gate", {0, 0, 0}, true);
    auto& crate = Make("Crate", {5, 0, 0}, false);
    EXPECT_EQ(Frame(), Lines{});
    auto& body = crate.GetObject().AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    crate.GetObject().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"Gate<-Crate", "Crate<-Gate"}));
    // Without its body it stands where it is: the same contact goes on.
    body.SetEnabled(false);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 1);
    crate.GetObject().SetPosition({5, 0, 0});
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(world->ContactCount(), 0);
}

TEST_F(TriggerContact, CollidersAndBodiesComeFromSceneFiles) {
    auto roots = engine::ReadSceneText(R"({"objects": [
        {"name": "Spring", "position": [0, 0, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2], "layer": 4}]},
        {"name": "Ball", "position": [0, 1.1, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5, "center": [0, -0.2, 0]},
                        {"type": "RigidBody", "mass": 3, "isKinematic": true}]}]})",
                                       "physics scene");
    engine.Adopt(engine.ActiveScene(), std::move(roots));
    Object* spring = engine.ActiveScene().Find("Spring");
    ASSERT_NE(spring, nullptr);
    spring->AddComponent<ContactLog>().lines = &lines;
    EXPECT_EQ(spring->GetComponent<engine::Collider>()->Layer(), 4);
    EXPECT_EQ(engine.ActiveScene().Find("Ball")->GetComponent<engine::RigidBody>()->Mass(), 3.0f);
    EXPECT_EQ(Frame(), Lines{"Spring<-Ball"});
}

TEST(PhysicsSteps, FollowTheFixedStepOfGameTimeAndStopAtTimeScaleZero) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object& ball = Object::Create("Ball");
    ball.AddComponent<engine::SphereCollider>();
    auto& body = ball.AddComponent<engine::RigidBody>();
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    EXPECT_EQ(ball.Position(), Vec3(0.0f));
    engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        engine.RunFrame();
    // Half a second of game time: about 30 steps of 1/60 s.
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 9.81f * 2.0f / 60.0f);
}

}  // namespace

namespace {

// Leaving the world, it leaves a volume behind in its scene.
struct SparkOnLeaving : engine::Component {
    void OnDeactivated() override {
        Object::Create("Spark").AddComponent<engine::BoxCollider>().SetTrigger(true);
    }
};

TEST(PhysicsWorldLife, AVolumeMadeAsTheGameEndsLeavesTheWorldBeforeItIsFreed) {
    // The engine's end frees the spark with its scene, without taking it out of the game
    // first, while the physics world is still there (a sanitizer build sees any read of it).
    engine::Engine engine({.fixedStep = 1.0 / 60});
    Object::Create("Spawner").AddComponent<SparkOnLeaving>();
    engine.RunFrame();
}

TEST(PhysicsSettingsFile, NamesLayersThatIgnoreEachOtherAndFallsBackWhenBroken) {
    velkar_test::TempContent content;
    content.Write("resources/PhysicsSettings.json", R"({"gravity": [0, -5, 0],
        "layerNames": ["Default", "Road", "Player", "Ragdoll"],
        "ignoredLayerPairs": [["Ragdoll", "Ragdoll"], ["Ragdoll", "0"]]})");
    {
        engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
        auto* world = engine.Module<engine::PhysicsWorld>();
        EXPECT_EQ(world->LayerIndex("Ragdoll"), 3);
        EXPECT_EQ(world->LayerIndex("7"), 7);
        EXPECT_EQ(world->LayerIndex("Water"), -1);
        EXPECT_FALSE(world->LayersCollide(3, 3));
        EXPECT_FALSE(world->LayersCollide(0, 3));
        EXPECT_TRUE(world->LayersCollide(1, 3));
        EXPECT_EQ(world->Gravity(), engine::Vec3(0, -5, 0));
    }
    content.Write("resources/PhysicsSettings.json", R"({"gravity": "down"})");
    engine::LogCapture capture;
    engine::Engine engine({.fixedStep = 1.0 / 60, .contentDir = content.Dir()});
    EXPECT_TRUE(capture.Contains("PhysicsSettings.json"));
    EXPECT_EQ(engine.Module<engine::PhysicsWorld>()->Gravity(), engine::Vec3(0, -9.81f, 0));
}

}  // namespace
