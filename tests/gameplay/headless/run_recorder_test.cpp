/*
 * Checks the JSON record of a headless run: its frames, result, place on the road, store,
 * analytics, haptics and sounds. HeadlessPlay owns the recorder in most tests and is built before
 * the game starts, so the run is watched from its beginning. The report can be read at any moment,
 * also in the middle of a run. One test builds a recorder directly to check that it lets go of the
 * level when it is destroyed.
 */
#include "gameplay/headless/run_recorder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "gameplay/headless/headless_play.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"

namespace {

// Compares whole values, so an object matches only when it has exactly the same keys and values;
// an extra key in the report would make the search fail.
bool Contains(const nlohmann::json& list, const nlohmann::json& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(RunRecorderTest, ReportsTheRunItsResultTheStoreAndWhatWasHeardAndFelt) {
    velkar_test::LevelFixture game({.autoplay = true});
    // The fixture's bot already steers, so this one leaves its own off and only watches until
    // there is a result.
    Velkar::HeadlessPlay play(game.Engine(), {.autoplay = false, .untilResult = true, .reportFile = ""});
    game.StartGame();
    ASSERT_TRUE(game.RunUntil([&] { return play.Done(); }, 60 * 90));
    EXPECT_TRUE(game.won);

    ASSERT_NE(play.Recorder(), nullptr);
    const nlohmann::json report = nlohmann::json::parse(play.Recorder()->ReportJson());
    EXPECT_EQ(report["frames"], game.Engine().GetClock().FrameCount());
    ASSERT_EQ(report["runs"].size(), 1u);
    const nlohmann::json& run = report["runs"][0];
    EXPECT_EQ(run["layout"], 0);
    EXPECT_EQ(run["storedLevelAtStart"], 0);
    EXPECT_EQ(run["result"], "win");
    EXPECT_EQ(run["earnedMoneys"], game.Manager().EarnedMoneys);
    EXPECT_FLOAT_EQ(run["moneyMultiplier"].get<float>(), game.Manager().MoneyMultiplier);
    EXPECT_GT(run["frames"].get<int>(), 600);
    EXPECT_EQ(report["store"]["Level"], 1);
    EXPECT_EQ(report["store"]["Money"], game.StoredMoney());

    EXPECT_TRUE(
        Contains(report["analytics"], {{"call", "progression"}, {"status", "start"}, {"name", "level_0"}}));
    EXPECT_TRUE(Contains(report["analytics"],
                         {{"call", "progression"}, {"status", "complete"}, {"name", "level_0"}}));
    ASSERT_FALSE(report["haptics"].empty());
    // The last entry matters here: the win has to come after everything the run itself caused.
    EXPECT_EQ(report["haptics"].back(), "Success");
    ASSERT_FALSE(report["sounds"].empty());
    EXPECT_TRUE(Contains(report["sounds"], "crystal"));
    EXPECT_TRUE(Contains(report["sounds"], "jump"));
    EXPECT_EQ(report["sounds"].back(), "win");
}

TEST(RunRecorderTest, ARunWithoutAResultReportsNull) {
    velkar_test::LevelFixture game;
    // Plain play asks for no record, so nothing watches it.
    EXPECT_EQ(Velkar::HeadlessPlay(game.Engine(), {}).Recorder(), nullptr);
    // Naming a report file is enough to get a recorder, even without autoplay or a wait for the
    // result.
    Velkar::HeadlessPlay play(game.Engine(), {.reportFile = game.Data().Dir() + "/report.json"});
    game.StartGame();
    game.Frames(30);
    ASSERT_NE(play.Recorder(), nullptr);
    const nlohmann::json report = nlohmann::json::parse(play.Recorder()->ReportJson());
    ASSERT_EQ(report["runs"].size(), 1u);
    EXPECT_TRUE(report["runs"][0]["result"].is_null());
    EXPECT_EQ(report["runs"][0]["playerLevel"], 1);
    EXPECT_EQ(report["runs"][0]["distance"], 0.0f) << "the run has not started";
    std::string error;
    // The folder does not exist, so writing fails, and the message must contain the path for the
    // user to find the mistake.
    EXPECT_FALSE(play.Recorder()->WriteReport(game.Data().Dir() + "/no such folder/r.json", error));
    EXPECT_NE(error.find("no such folder"), std::string::npos);
}

TEST(RunRecorderTest, ALevelThatOutlivesItsRecorderCallsNothingOnIt) {
    velkar_test::LevelFixture game;
    game.StartGame();
    // The level has watchers of its own, so the count is compared with this starting value and not
    // with zero.
    const int watchers = game.Manager().OnWin.Count() + game.Manager().OnLose.Count();
    {
        Velkar::RunRecorder recorder(game.Engine());
        // The recorder finds the level at the end of a frame; without this call there would be no
        // run yet and nothing to unsubscribe.
        recorder.EndFrame();
        ASSERT_EQ(recorder.Runs().size(), 1u) << "the recorder watches the level";
    }
    EXPECT_EQ(game.Manager().OnWin.Count() + game.Manager().OnLose.Count(), watchers);
    // A handler left behind would now be called on a destroyed recorder.
    game.Manager().Win();
    EXPECT_TRUE(game.won);
}

TEST(RunRecorderTest, ReportsWhereThePlayerRunsAndSteers) {
    velkar_test::LevelFixture game;
    Velkar::HeadlessPlay play(game.Engine(), {.reportFile = game.Data().Dir() + "/report.json"});
    game.StartGame();
    game.Tap();
    game.Frames(20);
    // Held by value: the parsed document is a temporary, and a reference into it would dangle
    // after this line.
    const nlohmann::json straight = nlohmann::json::parse(play.Recorder()->ReportJson())["runs"][0];
    // 20 / 60 * 10 is about 3.3 units, which leaves room for a slow first few frames.
    EXPECT_GT(straight["distance"].get<float>(), 2.0f) << "20 frames at 10 units a second";
    EXPECT_EQ(straight["playerOffset"], 0.0f);
    game.Drag(-200.0f, 10);
    game.Frames(5);
    const nlohmann::json steered = nlohmann::json::parse(play.Recorder()->ReportJson())["runs"][0];
    EXPECT_LT(steered["playerOffset"].get<float>(), -0.5f) << "a drag to the left steers left";
    EXPECT_GT(steered["distance"].get<float>(), straight["distance"].get<float>());
}

}  // namespace
