// The --audio option as a player or a script meets it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

GameRun Velkar(const std::string& arguments, const std::string& environment = "") {
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "velkar";
    const fs::path data =
        fs::temp_directory_path() / fmt::format("velkar-audio-option-{}", std::random_device{}());
    std::string command = fmt::format("{} '{}' --headless --frames 5 --data-dir '{}' {} 2>&1", environment,
                                      game.string(), data.string(), arguments);
    GameRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return run;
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

}  // namespace
