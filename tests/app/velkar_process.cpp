/*
 * Starts the game through a shell, gathers what it prints until the pipe closes, and only then
 * asks for its exit status.
 */
#include "app/velkar_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

namespace velkar_test {

GameRun RunVelkar(const std::string& arguments, const std::string& environment) {
    // The test binary sits in build/<preset>/tests, the game in build/<preset>/app.
    const std::filesystem::path game =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "velkar";
    const std::string command = fmt::format("{} '{}' {} 2>&1", environment, game.string(), arguments);
    GameRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        run.output = "could not start: " + command;
        return run;
    }
    char buffer[4096];
    std::size_t n;
    // Reading to the end before pclose matters: a game that filled the pipe with nobody reading
    // would block.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself: on Linux, exit code 2 arrives as
    // 512.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace velkar_test
