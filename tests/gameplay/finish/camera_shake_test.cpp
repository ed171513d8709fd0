// A hit that costs the player levels shakes the camera rig, which comes back exactly.
#include "gameplay/finish/camera_shake.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/player.h"

namespace {

float TurnFromRest(const engine::Object& rig) {
    return 1.0f - std::abs(glm::dot(rig.LocalRotation(), engine::Quat(1, 0, 0, 0)));
}

// The level's camera shake, on its camera rig (null when the scene lacks either).
Velkar::CameraShake* ShakeIn(velkar_test::LevelFixture& game) {
    engine::Object* rig = game.Engine().ActiveScene().Find("CameraRig");
    return rig ? rig->GetComponent<Velkar::CameraShake>() : nullptr;
}

TEST(CameraShakeTest, AHitShakesTheRigAndAKillDoesNot) {
    auto layout = std::make_shared<velkar_test::TestLayout>(40.0f, 10.0f);
    layout->Enemy(5.0f, 0.0f, 1, 20).Enemy(15.0f, 0.0f, 50, 1);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    Velkar::CameraShake* shake = ShakeIn(game);
    ASSERT_NE(shake, nullptr);
    engine::Object* rig = &shake->GetObject();

    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() == 21; }, 120));
    game.Frames(2);
    EXPECT_FALSE(shake->ShakeTween().IsActive()) << "gaining levels does not shake";
    ASSERT_TRUE(game.RunUntil([&] { return game.ThePlayer().Level() < 21; }, 120));
    float strongest = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
        game.Frames(1);
        strongest = std::max(strongest, TurnFromRest(*rig));
    }
    EXPECT_GT(strongest, 1e-6f) << "the rig swings";
    game.Frames(static_cast<int>(shake->duration * 60.0f) + 5);
    EXPECT_LT(TurnFromRest(*rig), 1e-7f) << "and comes back to rest";
}

// On the finish road a hit ends the run (a win at the multiplier reached): the camera glides
// into the finish view and does not shake.
TEST(CameraShakeTest, AHitThatEndsTheRunOnTheFinishRoadDoesNotShake) {
    auto layout = std::make_shared<velkar_test::TestLayout>(10.0f, 30.0f);
    layout->FinishEnemy(5.0f, 50, 2.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    Velkar::CameraShake* shake = ShakeIn(game);
    ASSERT_NE(shake, nullptr);
    engine::Object* rig = &shake->GetObject();
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.won; }, 60 * 20));
    EXPECT_FALSE(shake->ShakeTween().IsActive());
    EXPECT_LT(TurnFromRest(*rig), 1e-7f);
}

}  // namespace
