/*
 * Raises a player above its road in steps, running a frame after each, and checks that the shadow
 * keeps to the road's height while its width and depth shrink.
 */
#include "gameplay/player/ground_shadow.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

TEST(GroundShadowTest, StaysOnTheSurfaceUnderAJumpingCarrierAndShrinksWithHeight) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    engine::Object& road = engine::Object::Create("Follower");
    road.SetPosition({0.0f, 2.0f, 5.0f});
    engine::Object& player = engine::Object::Create("Player", road);
    player.SetLocalPosition({0.8f, 0.0f, 0.0f});
    engine::Object& shadow = engine::Object::Create("Shadow", player);
    shadow.SetLocalScale({1.2f, 1.0f, 1.2f});
    // The shadow is a child of the player, so a jump would carry it up unless the component put it
    // back.
    auto& ground = shadow.AddComponent<Velkar::GroundShadow>();

    engine.RunFrame();
    EXPECT_NEAR(shadow.Position().y, 2.0f + ground.lift, 1e-4f);
    EXPECT_NEAR(shadow.LocalScale().x, 1.2f, 1e-4f) << "full size on the ground";

    player.SetLocalPosition({0.8f, 3.0f, 0.0f});  // mid-jump
    engine.RunFrame();
    EXPECT_NEAR(shadow.Position().x, 0.8f, 1e-4f);
    EXPECT_NEAR(shadow.Position().y, 2.0f + ground.lift, 1e-4f) << "on the road, not in the air";
    // The shrink works on the authored 1.2, not on the last frame's size, and leaves the vertical
    // scale alone.
    EXPECT_NEAR(shadow.LocalScale().x, 1.2f * (1.0f - 3.0f * ground.shrinkPerMetre), 1e-4f);
    EXPECT_NEAR(shadow.LocalScale().y, 1.0f, 1e-4f);

    player.SetLocalPosition({0.8f, 40.0f, 0.0f});
    engine.RunFrame();
    // At 40 units the factor stops at minimumScale instead of falling further with height.
    EXPECT_NEAR(shadow.LocalScale().z, 1.2f * ground.minimumScale, 1e-4f) << "never vanishes";
}

}  // namespace
