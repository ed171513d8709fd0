/*
 * Checks an enemy's death and the level label above it. The death tests build a small enemy by
 * hand or load the shipped template, call Die directly and run frames to follow the switch from
 * the standing model to the ragdoll. The label test plays a whole level instead, because the label
 * compares its enemy with the player found through the level manager.
 */
#include "gameplay/track/enemy.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/player.h"
#include "gameplay/player/ragdoll_controller.h"
#include "gameplay/track/enemy_level_view.h"

namespace {

// Plain pointers into the scene, which owns the objects; they are of no use once the root is
// destroyed.
struct EnemyParts {
    engine::Object* root;
    Velkar::Enemy* enemy;
    engine::Object* standing;
    engine::Object* ragdoll;
    engine::RigidBody* limb;
};

EnemyParts MakeEnemy() {
    engine::Object& root = engine::Object::Create("Enemy");
    // Kept inactive while it is put together, so the enemy does not come alive before its two
    // characters are set.
    root.SetActive(false);
    auto& enemy = root.AddComponent<Velkar::Enemy>();
    root.AddComponent<engine::BoxCollider>();
    engine::Object& standing = engine::Object::Create("Model", root);
    engine::Object& ragdoll = engine::Object::Create("Ragdoll", root);
    ragdoll.SetActive(false);
    auto& controller = ragdoll.AddComponent<Velkar::RagdollController>();
    engine::Object& limb = engine::Object::Create("Torso", ragdoll);
    auto& body = limb.AddComponent<engine::RigidBody>();
    // The limb is held still until Die hands it over to the physics.
    body.SetKinematic(true);
    limb.AddComponent<engine::BoxCollider>();
    enemy.defaultCharacter = &standing;
    enemy.ragdollCharacter = &controller;
    root.SetActive(true);
    return {&root, &enemy, &standing, &ragdoll, &body};
}

TEST(EnemyTest, DeathSwitchesOffTheBodyBeforeTellingAndHidesTheRagdollAfterOneRealSecond) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    EnemyParts parts = MakeEnemy();
    bool colliderOffWhenTold = false;
    parts.enemy->OnDie.Subscribe(&colliderOffWhenTold, [&] {
        // Read inside the event, because afterwards the collider would be off whatever the order
        // had been.
        colliderOffWhenTold = !parts.root->GetComponent<engine::BoxCollider>()->Enabled();
    });
    engine.RunFrame();
    engine::Time::SetTimeScale(0.3f);
    parts.enemy->Die();
    EXPECT_TRUE(colliderOffWhenTold);
    EXPECT_FALSE(parts.standing->ActiveSelf());
    EXPECT_TRUE(parts.ragdoll->ActiveInHierarchy());
    EXPECT_FALSE(parts.limb->IsKinematic());
    // 57 frames are 0.95 real seconds, and the 5 after them pass the full second. At a time scale
    // of 0.3 all 62 are only 0.31 s of game time, so a delay in game time would still be running.
    for (int frame = 0; frame < 57; ++frame)
        engine.RunFrame();
    EXPECT_TRUE(parts.ragdoll->ActiveSelf());
    for (int frame = 0; frame < 5; ++frame)
        engine.RunFrame();
    EXPECT_FALSE(parts.ragdoll->ActiveSelf());
}

TEST(EnemyTest, DestroyedBeforeItsRagdollIsHiddenNothingRunsOnIt) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    EnemyParts parts = MakeEnemy();
    engine.RunFrame();
    parts.enemy->Die();
    const engine::Tween hide = parts.enemy->DisableTween();  // the handle stays safe to ask
    // Shows that the delayed call was really waiting, so finding it inactive later means
    // something.
    ASSERT_TRUE(hide.IsActive());
    engine::Destroy(*parts.root);
    engine.RunFrame();
    // The delayed call went with the enemy instead of waiting to run on what is gone.
    EXPECT_FALSE(hide.IsActive());
    // Runs past the one-second delay, so a call left behind would have fired by now.
    for (int frame = 0; frame < 70; ++frame)
        engine.RunFrame();
}

TEST(EnemyTest, TheShippedRagdollFliesOffInOnePiece) {
    // Every part gets its own random sideways kick; the joints keep the figure together.
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    // Loads the template into the active scene, so the real joints and masses are tested and not
    // the small figure from MakeEnemy.
    engine.Adopt(engine.ActiveScene(),
                 engine::ReadSceneText(R"({"objects": [{"template": "templates/Enemy", "name": "Enemy"}]})",
                                       "one enemy"));
    engine::Object* root = engine.ActiveScene().Find("Enemy");
    ASSERT_NE(root, nullptr);
    engine.RunFrame();
    root->GetComponent<Velkar::Enemy>()->Die();
    engine::Object* ragdoll = root->Find("Ragdoll");
    ASSERT_NE(ragdoll, nullptr);
    engine::Object* torso = ragdoll->Find("Torso");
    // 40 frames are about 0.67 s: time enough to fly, but before the ragdoll is hidden after one
    // second.
    for (int frame = 0; frame < 40; ++frame)
        engine.RunFrame();
    ASSERT_TRUE(ragdoll->ActiveInHierarchy());
    EXPECT_GT(torso->Position().y, 1.5f);  // it flew
    for (const char* part : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        engine::Object* limb = ragdoll->Find(part);
        ASSERT_NE(limb, nullptr) << part;
        // Measured from the torso, so the flight itself does not count, only how far the figure
        // has been pulled apart.
        EXPECT_LT(glm::length(limb->Position() - torso->Position()), 0.9f) << part;
    }
}

TEST(EnemyLevelViewTest, ShowsTheLevelNeededAndColoursByThePlayersLevel) {
    // In the level scene, so the label finds the player through the level manager. Beside the
    // colour, the icon and the body's colour give the same answer.
    auto layout = std::make_shared<velkar_test::TestLayout>(40.0f, 10.0f);
    // The player starts at level 1. The first two enemies, both on one side, raise it to 11 and
    // then 12, and the third needs exactly 12.
    layout->Enemy(5.0f, -1.2f, 1, 10).Enemy(10.0f, -1.2f, 1, 1).Enemy(30.0f, 0.0f, 12, 1);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    std::vector<Velkar::EnemyLevelView*> labels =
        game.Manager().CurrentLevel()->GetObject().GetComponentsInChildren<Velkar::EnemyLevelView>();
    ASSERT_EQ(labels.size(), 3u);
    // The labels are taken in the order the enemies were placed, so the last belongs to the strong
    // one.
    Velkar::EnemyLevelView& strong = *labels[2];
    EXPECT_EQ(strong.levelDisplay->Text(), "Lv12");
    ASSERT_NE(strong.stateIcon.Get(), nullptr);
    ASSERT_FALSE(strong.tintedParts.empty());
    engine::Object* torso = strong.tintedParts.front().Get();
    ASSERT_NE(torso, nullptr);
    auto* torsoRenderer = torso->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(torsoRenderer, nullptr);
    // Compares with the view's own settings rather than fixed colours, so a restyled enemy does
    // not break the test.
    auto expectBeatable = [&](bool beatable) {
        EXPECT_EQ(strong.bgImage->GetColor(), beatable ? strong.canDieColor : strong.cantDieColor);
        EXPECT_EQ(strong.stateIcon->Text(), beatable ? strong.canDieSymbol : strong.cantDieSymbol);
        EXPECT_EQ(torsoRenderer->GetMaterial()->GetColor(),
                  beatable ? strong.canDieBodyColor : strong.cantDieBodyColor);
    };
    // If both states looked alike, the checks below would pass without showing anything.
    EXPECT_NE(strong.canDieColor, strong.cantDieColor);
    EXPECT_NE(strong.canDieSymbol, strong.cantDieSymbol);
    expectBeatable(false);
    game.Tap();
    game.Drag(-240.0f, 8);  // onto the weak enemy's side: level 1 + 10 = 11
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 11; }, 120));
    // 11 is still one short of 12, so a level change alone must not turn the label.
    expectBeatable(false);
    EXPECT_FALSE(labels[0]->GetObject().ActiveSelf());  // the beaten enemy's label is hidden
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 12; }, 120));
    // An equal level is enough to kill, so the label has to change at 12 and not at 13.
    expectBeatable(true);
}

}  // namespace
