/*
 * Hands contacts straight to the springboard's OnTriggerEnter and follows the player's height and
 * rotation frame by frame. A rock's contact must leave the player on the ground, while each of two
 * player contacts must run a whole jump. The engine steps a fixed 1/60 s, so frame counts stand
 * for exact times.
 */
#include "gameplay/track/tramplin.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"

namespace {

TEST(TramplinTest, EveryContactWithThePlayerThrowsItIntoTheSpinningJump) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    engine::Object& playerObject = engine::Object::Create("Player");
    auto& movement = playerObject.AddComponent<Velkar::PlayerMovement>();
    playerObject.AddComponent<Velkar::Player>();
    auto& body = playerObject.AddComponent<engine::CapsuleCollider>();
    engine::Object& board = engine::Object::Create("Springboard");
    auto& springboard = board.AddComponent<Velkar::Tramplin>();
    engine::Object& rock = engine::Object::Create("Rock");
    auto& rockBody = rock.AddComponent<engine::BoxCollider>();
    engine.RunFrame();

    springboard.OnTriggerEnter(rockBody);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(playerObject.LocalPosition().y, 0.0f);

    // The second pass proves that a finished jump leaves the player ready for another; it needs
    // the first to have landed.
    for (int contact = 0; contact < 2; ++contact) {
        springboard.OnTriggerEnter(body);
        for (int frame = 0; frame < 15; ++frame)
            engine.RunFrame();
        // A quarter second in: at the top, turned two of the four turns.
        EXPECT_NEAR(playerObject.LocalPosition().y, movement.jumpPower, 1e-3f);
        // 15 + 16 = 31 frames, just over half a second.
        for (int frame = 0; frame < 16; ++frame)
            engine.RunFrame();
        EXPECT_NEAR(playerObject.LocalPosition().y, 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the absolute dot product with
        // the identity is 1 when upright.
        EXPECT_NEAR(std::abs(glm::dot(playerObject.Rotation(), engine::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    }
}

}  // namespace
