#include <gtest/gtest.h>

#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/player.h"

namespace {

using velkar_test::LevelFixture;

TEST(AutoplayTest, TheBotWinsTheFirstLayoutFromAFreshStoreAndItStoresTheNextLevel) {
    LevelFixture game({.autoplay = true});
    game.StartGame();
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 90));
    EXPECT_TRUE(game.won);
    EXPECT_TRUE(game.Manager().PlayerAtFinishRoad());
    EXPECT_EQ(game.StoredLevel(), 1);
    EXPECT_GE(game.StoredMoney(), game.Manager().EarnedMoneys);
}

TEST(AutoplayTest, TheBotPressesTheResultPagesButtonAndPlaysTheNextRun) {
    LevelFixture game({.autoplay = true});
    game.StartGame();
    // Two stored wins: the second run began only through the win page's Restart button.
    ASSERT_TRUE(game.RunUntil([&] { return game.StoredLevel() == 2; }, 60 * 200));
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), 1);
}

TEST(AutoplayTest, TheBotWinsEveryShippedLayout) {
    for (int layout = 1; layout <= 6; ++layout) {
        LevelFixture game({.layoutFile = "layouts/Level" + std::to_string(layout), .autoplay = true});
        game.StartGame();
        ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 120)) << layout;
        EXPECT_TRUE(game.won) << "layout " << layout << " lost at player level " << game.ThePlayer().Level();
    }
}

TEST(ScriptedRunTest, RunningStraightIntoAStrongerEnemyLosesAndStoresOnlyTheCoins) {
    // The first layout's middle lane: five crystals, then an enemy needing level 15.
    LevelFixture game;
    game.StartGame();
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 60));
    EXPECT_TRUE(game.lost);
    EXPECT_FALSE(game.Manager().PlayerAtFinishRoad());
    EXPECT_EQ(game.Manager().EarnedMoneys, 5);
    EXPECT_EQ(game.StoredMoney(), 5);
    EXPECT_EQ(game.StoredLevel(), 0);
}

}  // namespace
