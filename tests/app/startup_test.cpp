// The shipped start-up: the start scene's initializer, the settings asset and its loadable
// service lead to the level scene and the launch events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/velkar_process.h"

#include "engine/core/engine.h"
#include "engine/sdk/analytics_sdk.h"
#include "support/temp_content.h"

namespace {

// Starts the engine inside the test process, runs 120 frames (two seconds at a step of 1/60) and
// returns the design events sent; the scene it ended in goes out through sceneAfter. The engine
// lives for this call alone, so a second call on the same folder is a second launch.
std::vector<std::string> LaunchEvents(const std::string& dataDir, std::string& sceneAfter) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .dataDir = dataDir});
    engine.LoadScene("InitScene");
    EXPECT_EQ(engine.ActiveScene().Name(), "InitScene");
    for (int frame = 0; frame < 120; ++frame)
        engine.RunFrame();
    sceneAfter = engine.ActiveScene().Name();
    return engine::AnalyticsSdk::Current().DesignEventNames();
}

TEST(StartUp, TheShippedContentReachesTheLevelAndReportsTheFirstLaunchOnce) {
    const velkar_test::TempContent data;
    std::string scene;
    // The data folder outlives both calls, and it is what tells the second launch that it is not
    // the first.
    EXPECT_EQ(LaunchEvents(data.Dir(), scene), (std::vector<std::string>{"app_first_launch", "app_launch"}));
    EXPECT_EQ(scene, "Level");
    EXPECT_EQ(LaunchEvents(data.Dir(), scene), std::vector<std::string>{"app_launch"});
    EXPECT_EQ(scene, "Level");

    std::ifstream in(data.Root() / "analytics.jsonl");
    std::vector<std::string> lines;
    // The launch calls; the level may add progression events of its own.
    for (std::string line; std::getline(in, line);)
        if (line.find("progression") == std::string::npos) lines.push_back(line);
    // Three lines from the first launch, then two from the second: the file is added to across
    // launches, and initialize precedes the design events both times.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"call":"initialize"})", R"({"call":"design","name":"app_first_launch"})",
                         R"({"call":"design","name":"app_launch"})", R"({"call":"initialize"})",
                         R"({"call":"design","name":"app_launch"})"}));
}

TEST(StartUp, AFirstSceneThatIsNoSceneStopsTheGameNamingTheSettingsField) {
    const velkar_test::TempContent content;
    const velkar_test::TempContent data;
    // The settings are edited in a copy, so the shipped content stays as it is for the other
    // tests.
    std::filesystem::copy(VELKAR_SOURCE_DIR "/content", content.Root(),
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path settings = content.Root() / "resources" / "AppCoreSettings.json";
    std::stringstream shipped;
    shipped << std::ifstream(settings).rdbuf();
    std::string edited = shipped.str();
    const std::string field = R"("firstSceneToLoad": "Level")";
    const std::size_t at = edited.find(field);
    // If the shipped file spells this field differently, even by a space, the test stops here;
    // replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    // Only the case of the first letter changes, so this also requires scene names to be matched
    // by case.
    edited.replace(at, field.size(), R"("firstSceneToLoad": "level")");
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // game starts.
    std::ofstream(settings) << edited;

    const velkar_test::GameRun run = velkar_test::RunVelkar(
        fmt::format("--headless --frames 30 --content-dir '{}' --data-dir '{}'", content.Dir(), data.Dir()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("AppCoreSettings.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("sceneManagement.firstSceneToLoad"), std::string::npos) << run.output;
}

}  // namespace
