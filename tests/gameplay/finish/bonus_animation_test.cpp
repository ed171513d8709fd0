/*
 * Runs the end-of-level objects in a real engine and checks what they do when an enemy dies, when
 * an operation is called by name and when the boss is hit. The first two tests build small bonus
 * blocks by hand and step the engine frame by frame, so elapsed time is a count of frames at 1/60
 * s. The boss test plays a whole level through a fixture and sets off the blow by calling the
 * animation event receiver directly. The engine owns the objects, so pointers to them must not
 * outlive it.
 */
#include "gameplay/finish/bonus_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "gameplay/finish/finish.h"
#include "gameplay/finish/finish_enemy.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/animation_events_receiver.h"
#include "gameplay/player/player.h"

namespace {

// Pointers into the objects MakeBlock creates, for the tests to look at. They own nothing.
struct BonusBlock {
    engine::Object* root;
    Velkar::FinishEnemy* enemy;
    engine::MeshRenderer* cube;
    engine::Object* texts;
    engine::Object* confety;
};

// A finish enemy with its bonus block; every block made here starts from the same shared
// material, as the shipped blocks do.
BonusBlock MakeBlock(const std::shared_ptr<engine::Material>& shared, float multiplier) {
    engine::Object& root = engine::Object::Create("FinishEnemy");
    // The root stays inactive until the end of this function, so the components do not start
    // before the renderer, texts and confety they refer to are set.
    root.SetActive(false);
    auto& enemy = root.AddComponent<Velkar::FinishEnemy>();
    enemy.moneyMultiplier = multiplier;
    auto& bonus = root.AddComponent<Velkar::BonusAnimation>();
    engine::Object& block = engine::Object::Create("Block", root);
    engine::Object& cubeObject = engine::Object::Create("Cube", block);
    auto& cube = cubeObject.AddComponent<engine::MeshRenderer>();
    cube.SetSharedMaterial(0, shared);
    engine::Object& texts = engine::Object::Create("Texts", block);
    // A placeholder that no multiplier produces, so a label that was never written is easy to
    // tell.
    engine::Object::Create("Front", texts).AddComponent<engine::WorldText>().SetText("x?");
    engine::Object& back = engine::Object::Create("Back", texts);
    back.AddComponent<engine::WorldText>().SetText("x?");
    // An inactive label, there to show that UpdateText reaches hidden ones as well.
    back.SetActive(false);
    engine::Object& confety = engine::Object::Create("Confety", root);
    // Hidden at first, so that its activation can be observed.
    confety.SetActive(false);
    // Unlike the grey of the shared material in the colour test, so it is clear which of the two
    // is drawn.
    bonus.color = engine::Color(1.0f, 0.25f, 0.2f, 1.0f);
    bonus.cubeMeshRenderer = &cube;
    bonus.texts = &texts;
    bonus.confety = &confety;
    root.SetActive(true);
    return {&root, &enemy, &cube, &texts, &confety};
}

// Compares with a small tolerance, as the colours are floats that may have been blended over
// several frames.
void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

TEST(BonusAnimationTest, EachBlockColoursItsOwnCopyAndTurnsWhiteGrowsAndBurstsWhenItsEnemyDies) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    auto shared = std::make_shared<engine::Material>(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    BonusBlock first = MakeBlock(shared, 1.2f);
    BonusBlock second = MakeBlock(shared, 1.5f);
    // Gives both blocks a frame to start and colour their cubes.
    engine.RunFrame();
    ExpectColor(first.cube->DrawMaterial(0)->GetColor(), engine::Color(1.0f, 0.25f, 0.2f, 1.0f));
    // The two blocks began with one material, so they must now draw with separate copies, and the
    // shared one must still be grey. Otherwise, colouring one block would recolour the other.
    EXPECT_NE(first.cube->DrawMaterial(0), second.cube->DrawMaterial(0));
    ExpectColor(shared->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1.0f));

    first.enemy->Die();
    // The confety appears within the call to Die, before another frame runs.
    EXPECT_TRUE(first.confety->ActiveSelf());
    // 0.3 s is 18 frames; 20 frames make 0.333 s, so the animation has finished and should hold
    // its end values.
    for (int frame = 0; frame < 20; ++frame)  // animDuration 0.3 s and a step to spare
        engine.RunFrame();
    ExpectColor(first.cube->DrawMaterial(0)->GetColor(), engine::Color::White());
    EXPECT_NEAR(first.texts->LocalScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(first.texts->LocalScale().z, 1.3f, 1e-4f);
    // The other block is left alone.
    ExpectColor(second.cube->DrawMaterial(0)->GetColor(), engine::Color(1.0f, 0.25f, 0.2f, 1.0f));
    EXPECT_NEAR(second.texts->LocalScale().y, 1.0f, 1e-6f);
    EXPECT_FALSE(second.confety->ActiveSelf());
}

TEST(FinishEnemyTest, UpdateTextWritesTheMultiplierInItsShortestFormIntoEveryLabel) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    auto shared = std::make_shared<engine::Material>(engine::Color::White());
    // 1.2 has no exact float value, so the text must be rounded to its shortest form and not
    // printed in full, while whole numbers must show no decimal point.
    const std::vector<std::pair<float, std::string>> cases = {
        {1.0f, "x1"}, {1.2f, "x1.2"}, {1.5f, "x1.5"}, {2.0f, "x2"}, {10.0f, "x10"}};
    for (const auto& [multiplier, text] : cases) {
        SCOPED_TRACE(text);
        // Blocks from earlier cases stay in the engine, so labels are looked up under this block's
        // own root.
        BonusBlock block = MakeBlock(shared, multiplier);
        engine.RunFrame();
        // At run time the labels are left as the content wrote them.
        for (engine::WorldText* label : block.root->GetComponentsInChildren<engine::WorldText>(true))
            EXPECT_EQ(label->Text(), "x?");
        // The operation is found by name through reflection and called with no arguments, so its
        // registration is tested too.
        const engine::OperationInfo* command = block.enemy->Type()->FindOperation("UpdateText");
        ASSERT_NE(command, nullptr);
        command->invoke(*block.enemy, {});
        const auto labels = block.root->GetComponentsInChildren<engine::WorldText>(true);
        // Both labels must be found, the inactive one included; with an empty list the loop below
        // would check nothing.
        ASSERT_EQ(labels.size(), 2u);
        for (engine::WorldText* label : labels)
            EXPECT_EQ(label->Text(), text);
    }
}

TEST(FinishBossTest, TheJumpAttackHitThrowsTheBossUpAndForwardAndHidesItFiveRealSecondsLater) {
    auto layout = std::make_shared<velkar_test::TestLayout>(20.0f, 30.0f);
    layout->Boss();
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    Velkar::Finish* finish =
        game.Manager().CurrentLevel()->GetObject().GetComponentInChildren<Velkar::Finish>();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->boss);
    engine::Object& boss = *finish->boss;
    const std::vector<engine::RigidBody*> bodies = boss.GetComponentsInChildren<engine::RigidBody>();
    ASSERT_FALSE(bodies.empty());
    // The bodies must be kinematic before the blow, or their motion afterwards would prove
    // nothing.
    for (engine::RigidBody* body : bodies)
        ASSERT_TRUE(body->IsKinematic());
    engine::Animator* animator = boss.GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);

    // The final jump runs in slow motion; the boss's removal counts real seconds.
    engine::Time::SetTimeScale(0.3f);
    Velkar::AnimationEventsReceiver* receiver = game.ThePlayer().AnimationEventsReceiver();
    ASSERT_NE(receiver, nullptr);
    receiver->Hit();
    // The animator is switched off within the call to Hit, before the physics moves the bodies.
    EXPECT_FALSE(animator->Enabled());
    game.Frames(2);
    for (engine::RigidBody* body : bodies) {
        EXPECT_FALSE(body->IsKinematic());
        const engine::Vec3 velocity = body->Velocity();
        EXPECT_GT(velocity.y, 0.0f);
        EXPECT_GT(velocity.z, 0.0f);
    }
    // With the two frames above this makes 292, or 4.87 s, just short of the limit.
    game.Frames(60 * 5 - 10);
    EXPECT_TRUE(boss.ActiveSelf());
    // Now 307 frames, or 5.12 s. At a time scale of 0.3 that is only about 1.5 s of game time, so
    // a timer on scaled time would leave the boss visible.
    game.Frames(15);
    EXPECT_FALSE(boss.ActiveSelf());
    // The scale is set through a static function, so it is put back to keep slow motion out of
    // later tests.
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
