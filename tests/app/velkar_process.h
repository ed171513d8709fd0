// Runs the built velkar executable as a player's shell would, for tests of the command line
// and of what the game leaves in its data folder.
#pragma once

#include <string>

namespace velkar_test {

struct GameRun {
    int exitCode = -1;   // -1 when the game did not exit normally (or could not be started)
    std::string output;  // standard output and standard error, interleaved
};

// `velkar ARGUMENTS`, with `environment` (NAME=value ...) set for it alone.
GameRun RunVelkar(const std::string& arguments, const std::string& environment = "");

}  // namespace velkar_test
