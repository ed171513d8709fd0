// Two headless runs with the same seed and the same pointer give the same report, byte for
// byte: the whole game (physics, the bot's noise, tweens, sounds, the store) is a function of
// its inputs, so a run a player or a test reports can be played again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/velkar_process.h"
#include "support/read_all.h"
#include "support/temp_content.h"

namespace {

struct Mode {
    const char* name;
    std::string arguments;  // after --headless, with the seed as {seed}
};

std::string Report(const Mode& mode, const std::string& seed) {
    const velkar_test::TempContent data;
    std::string arguments = mode.arguments;
    arguments.replace(arguments.find("{seed}"), 6, seed);
    const velkar_test::GameRun run = velkar_test::RunVelkar(
        "--headless " + arguments + " --data-dir " + data.Dir() + " --report " + data.Dir() + "/report.json");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return velkar_test::ReadAll(data.Root() / "report.json");
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameReport) {
    const velkar_test::TempContent steps;
    steps.Write("steps.json", R"([{"frame": 20, "action": "press", "x": 540, "y": 600},
                                  {"frame": 40, "action": "move", "x": 700, "y": 600},
                                  {"frame": 90, "action": "move", "x": 380, "y": 600},
                                  {"frame": 150, "action": "release", "x": 380, "y": 600}])");
    const Mode modes[] = {
        // The bot below its best draws its reactions and mistakes from the shared generator.
        {"a less practised bot, two runs", "--autoplay --bot-skill 0.5 --runs 2 --seed {seed}"},
        {"a scripted pointer", "--input " + steps.Dir() + "/steps.json --frames 900 --seed {seed}"},
    };
    std::string botReport;
    for (const Mode& mode : modes) {
        const std::string first = Report(mode, "7");
        ASSERT_FALSE(first.empty()) << mode.name;
        EXPECT_EQ(first, Report(mode, "7")) << mode.name;
        if (botReport.empty()) botReport = first;
    }
    // The seed does reach the game: another one plays the less practised bot differently
    // (and not only in the seed the report names).
    auto played = [](const std::string& text) {
        nlohmann::json report = nlohmann::json::parse(text);
        for (nlohmann::json& run : report["runs"])
            run.erase("seed");
        return report.dump();
    };
    EXPECT_NE(played(botReport), played(Report(modes[0], "8")));
}

}  // namespace
