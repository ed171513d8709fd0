// Headless runs as the balance tool and a designer start them: the same seed and input repeat
// a run exactly, the bot's skill is a checked number, and the report says who played and how
// each run ended.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/velkar_process.h"
#include "support/read_all.h"
#include "support/temp_content.h"

namespace {

using velkar_test::ReadAll;
using velkar_test::RunVelkar;
using velkar_test::TempContent;

// One run to its result on a fresh data folder; returns the report's text.
std::string Play(const std::string& arguments) {
    const TempContent data;
    const std::filesystem::path report = data.Root() / "report.json";
    const velkar_test::GameRun run =
        RunVelkar(fmt::format("--headless --until-result --frames 6000 --data-dir '{}' --report '{}' {}",
                              data.Dir(), report.string(), arguments));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadAll(report);
}

TEST(HeadlessRun, TheSameSeedAndInputGiveIdenticalReports) {
    const TempContent input;
    // Tap to start, steer right for a while, let go.
    input.Write("steps.json", R"([{"frame": 200, "action": "press", "x": 540, "y": 600},
                                  {"frame": 201, "action": "release", "x": 540, "y": 600},
                                  {"frame": 230, "action": "press", "x": 540, "y": 600},
                                  {"frame": 260, "action": "move", "x": 700, "y": 600},
                                  {"frame": 400, "action": "release", "x": 700, "y": 600}])");
    for (const std::string& who : {fmt::format("--input '{}'", (input.Root() / "steps.json").string()),
                                   std::string("--autoplay --bot-skill 0.5")}) {
        const std::string first = Play("--seed 11 " + who);
        ASSERT_FALSE(first.empty()) << who;
        EXPECT_EQ(Play("--seed 11 " + who), first) << who;
    }
}

TEST(HeadlessRun, ALessPractisedBotPlaysDifferentlyWithEachSeedAndTheReportSaysWhoPlayed) {
    std::vector<nlohmann::json> runs;
    for (int seed = 1; seed <= 4; ++seed) {
        const nlohmann::json report =
            nlohmann::json::parse(Play(fmt::format("--autoplay --bot-skill 0.3 --seed {}", seed)));
        ASSERT_EQ(report["runs"].size(), 1u);
        nlohmann::json run = report["runs"][0];
        EXPECT_FLOAT_EQ(run["botSkill"].get<float>(), 0.3f);
        EXPECT_EQ(run["seed"], seed);
        // A loss names what ended it.
        if (run["result"] == "lose") {
            EXPECT_TRUE(run["endedBy"].is_string()) << run;
        }
        run.erase("seed");
        runs.push_back(run);
    }
    EXPECT_FALSE(runs[0] == runs[1] && runs[1] == runs[2] && runs[2] == runs[3]) << runs[0];

    const nlohmann::json scripted = nlohmann::json::parse(Play(""))["runs"][0];
    EXPECT_TRUE(scripted["botSkill"].is_null());
    EXPECT_EQ(scripted["seed"], 5489);
}

TEST(HeadlessRun, ABotSkillOutsideZeroToOneOrWithoutTheBotIsRefused) {
    for (const char* skill : {"1.5", "-0.1", "abc", "0.5x", "nan", ""}) {
        const velkar_test::GameRun run =
            RunVelkar(fmt::format("--headless --frames 1 --autoplay --bot-skill '{}'", skill));
        EXPECT_EQ(run.exitCode, 2) << skill;
        EXPECT_NE(run.output.find("--bot-skill: expected a number from 0 to 1"), std::string::npos)
            << run.output;
    }
    const velkar_test::GameRun alone = RunVelkar("--headless --frames 1 --bot-skill 0.5");
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_NE(alone.output.find("--bot-skill needs --autoplay"), std::string::npos) << alone.output;
}

}  // namespace
