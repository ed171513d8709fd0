// The --audio option as a player or a script meets it.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "app/velkar_process.h"
#include "support/temp_content.h"

namespace {

using velkar_test::GameRun;

GameRun Velkar(const std::string& arguments, const std::string& environment = "") {
    const velkar_test::TempContent data;
    return velkar_test::RunVelkar(
        fmt::format("--headless --frames 5 --data-dir '{}' {}", data.Dir(), arguments), environment);
}

TEST(AudioOption, AnUnknownOutputIsAWrongArgument) {
    GameRun run = Velkar("--audio loud");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--audio"), std::string::npos) << run.output;
}

TEST(AudioOption, ADeviceThatDoesNotOpenIsOnlyALogLine) {
    // A driver list naming no real driver: OpenAL Soft opens nothing.
    GameRun device = Velkar("--audio device", "ALSOFT_DRIVERS=none");
    GameRun silent = Velkar("--audio virtual");
    EXPECT_NE(device.output.find("no output device could be opened"), std::string::npos) << device.output;
    EXPECT_EQ(device.exitCode, silent.exitCode) << device.output;
    EXPECT_EQ(silent.output.find("no output device"), std::string::npos) << silent.output;
}

// A card that exists nowhere makes the system's sound library fail on any machine, with or
// without a sound device; the terminal then shows the game's one line and nothing of the
// sound libraries' own.
TEST(AudioOption, AMissingDeviceLeavesOnlyTheGamesLineOnTheTerminal) {
    GameRun run = Velkar("--audio device", "ALSOFT_DRIVERS=alsa ALSA_CARD=VelkarNoSuchCard");
    EXPECT_NE(run.output.find("no output device could be opened"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("AL lib"), std::string::npos) << run.output;
}

}  // namespace
