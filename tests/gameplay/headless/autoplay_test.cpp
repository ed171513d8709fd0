/*
 * Plays whole runs headless, from the start to a win or a loss, and checks the result together
 * with what the store holds afterwards. The bot must win, go on through the result page and win
 * again, while a player who only taps must lose. The list of shipped layouts is read from the
 * level scene's JSON, so a layout added there is tested without a change here.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/player.h"

namespace {

using velkar_test::LevelFixture;

TEST(AutoplayTest, TheBotWinsTheFirstLayoutFromAFreshStoreAndItStoresTheNextLevel) {
    LevelFixture game({.autoplay = true});
    game.StartGame();
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), 0);
    // Waiting for either result ends a lost run at once, instead of using up all 90 seconds of
    // frames.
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
    // The second win has just been stored as level 2, but the level on screen is still the one
    // that was won, with index 1.
    EXPECT_EQ(game.Manager().CurrentLayoutIndex(), 1);
}

// The layouts the level scene lists, in play order ("layouts/Level1", ...).
std::vector<std::string> ShippedLayouts() {
    std::ifstream in(std::string(VELKAR_SOURCE_DIR) + "/content/scenes/Level.json");
    // The list is built while tests are being registered, where an exception would stop the whole
    // program. A missing or malformed scene therefore gives a discarded value and an empty list.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> layouts;
    if (scene.is_discarded()) return layouts;
    for (const nlohmann::json& root : scene.value("objects", nlohmann::json::array())) {
        for (const nlohmann::json& component : root.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "LevelManager") {
                for (const nlohmann::json& level : component.value("levels", nlohmann::json::array()))
                    layouts.push_back(level.get<std::string>());
            }
        }
    }
    return layouts;
}

// Every shipped layout, played by the game itself: the bot at its best wins it and a player
// who taps to start and never steers loses it on the main road.
class EveryShippedLayout : public ::testing::TestWithParam<std::string> {};

// The inner block ends the bot's game before the second one is built, so the two runs do not
// overlap.
TEST_P(EveryShippedLayout, IsWonByTheBotAndLostByRunningStraight) {
    {
        LevelFixture game({.layoutFile = GetParam(), .autoplay = true});
        game.StartGame();
        ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 60));
        EXPECT_TRUE(game.won) << "lost at player level " << game.ThePlayer().Level();
    }
    LevelFixture game({.layoutFile = GetParam()});
    game.StartGame();
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 60));
    EXPECT_TRUE(game.lost);
    EXPECT_FALSE(game.Manager().PlayerAtFinishRoad());
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryShippedLayout, ::testing::ValuesIn(ShippedLayouts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may not hold a slash, so "layouts/Level1" becomes
                             // "Level1". Without a slash rfind gives npos, and adding 1 wraps to
                             // 0, which keeps the whole name.
                             return info.param.substr(info.param.rfind('/') + 1);
                         });

// An empty list would leave the suite above with nothing to run, so this test makes a scene that
// cannot be read show up as a failure.
TEST(EveryShippedLayoutTest, ThereAreThirtyOrMore) {
    EXPECT_GE(ShippedLayouts().size(), 30u);
}

TEST(ScriptedRunTest, RunningStraightIntoAStrongerEnemyLosesAndStoresOnlyTheCoins) {
    // The middle lane: three crystals, then an enemy needing level 15.
    auto layout = std::make_shared<velkar_test::TestLayout>(60.0f, 20.0f);
    layout->Crystal(10.0f, 0.0f)
        .Crystal(12.0f, 0.0f)
        .Crystal(14.0f, 0.0f)
        .Enemy(30.0f, 0.0f, 15, 5)
        .FinishFlags();
    LevelFixture game({.layout = layout});
    game.StartGame();
    game.Tap();
    ASSERT_TRUE(game.RunUntil([&] { return game.won || game.lost; }, 60 * 60));
    EXPECT_TRUE(game.lost);
    EXPECT_FALSE(game.Manager().PlayerAtFinishRoad());
    // One coin for each of the three crystals. They are kept in the store although the run is
    // lost, while the stored level stays at 0.
    EXPECT_EQ(game.Manager().EarnedMoneys, 3);
    EXPECT_EQ(game.StoredMoney(), 3);
    EXPECT_EQ(game.StoredLevel(), 0);
}

}  // namespace
