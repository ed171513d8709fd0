// A crystal picked up on the road flies to the HUD's coin icon and bounces it.
#include "gameplay/hud/coin_flight.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"

namespace {

// Follows two crystals, 1.2 units apart, from pickup to landing. The waits go in the order of
// events: a coin takes off, both crystals are counted, then no coin is left in the air.
TEST(CoinFlightTest, EachPickedUpCrystalFliesIntoTheIconWhichBouncesAndSettles) {
    auto layout = std::make_shared<velkar_test::TestLayout>(40.0f, 10.0f);
    layout->Crystal(6.0f, 0.0f).Crystal(7.2f, 0.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    engine::Object* icon = game.Engine().ActiveScene().Find("HUDCanvas/Coins/CoinIcon");
    ASSERT_NE(icon, nullptr);
    auto* flight = icon->GetComponent<Velkar::CoinFlight>();
    ASSERT_NE(flight, nullptr);
    // Taken before the first pickup, while no bounce has changed the scale.
    const engine::Vec3 rest = icon->LocalScale();

    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return flight->Flying() > 0; }, 120));
    engine::Object* coin = icon->Find("FlyingCoin");
    ASSERT_NE(coin, nullptr) << "a copy of the icon is on its way";
    ASSERT_TRUE(game.RunUntil([&] { return game.Manager().EarnedMoneys == 2; }, 60));
    ASSERT_TRUE(game.RunUntil([&] { return flight->Flying() == 0; }, 60));
    // The flying count can reach zero before the coin objects have left the scene, so one more
    // frame passes before looking for them.
    game.Frames(1);
    EXPECT_EQ(icon->Find("FlyingCoin"), nullptr) << "landed coins are gone";
    game.Frames(30);
    // Compared exactly, so bounces that follow each other closely must not leave the icon slightly
    // larger or smaller.
    EXPECT_EQ(icon->LocalScale(), rest) << "the bounce settles at the icon's size";
}

}  // namespace
