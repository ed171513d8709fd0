// The command line as a person meets it: a wrong number is answered with what is wanted,
// and --help reads as plain text.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "app/velkar_process.h"
#include "support/temp_content.h"

namespace {

using velkar_test::GameRun;

TEST(CommandLine, AWrongNumberSaysWhatIsWanted) {
    struct Case {
        const char* arguments;
        const char* wanted;
    };
    const Case cases[] = {
        {"--frames abc", "--frames: expected a whole number of frames, at least 1, got 'abc'"},
        {"--frames 0", "a whole number of frames, at least 1"},
        {"--frames 2.5", "a whole number of frames, at least 1"},
        {"--frames 99999999999999999999", "a whole number of frames, at least 1"},
        {"--fixed-step fast --frames 3", "--fixed-step: expected a number of seconds above 0"},
        {"--fixed-step -0.5 --frames 3", "a number of seconds above 0"},
        {"--fixed-step nan --frames 3", "a number of seconds above 0"},
        {"--seed -1 --frames 3", "--seed: expected a whole number from 0 to 4294967295, got '-1'"},
        {"--seed 4294967296 --frames 3", "a whole number from 0 to 4294967295"},
        {"--autoplay --runs two --frames 3",
         "--runs: expected a whole number of runs, at least 1, got 'two'"},
        {"--screenshot-every 0 shots", "N a whole number of frames, at least 1, got '0'"},
    };
    // "--frames 3" stops a run whose wrong value is taken after all (a NaN step once was).
    const velkar_test::TempContent data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        GameRun run =
            velkar_test::RunVelkar(fmt::format("--headless --data-dir '{}' {}", data.Dir(), c.arguments));
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.wanted), std::string::npos) << run.output;
        // The argument library's own answer quotes the largest double in 300 digits.
        EXPECT_EQ(run.output.find("not in range"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Could not convert"), std::string::npos) << run.output;
    }
}

TEST(CommandLine, HelpShowsEachOptionAsItIsTyped) {
    GameRun run = velkar_test::RunVelkar("--help");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* shown : {"--frames N ", "--fixed-step S ", "--no-vsync ", "--screenshot-every N DIR ",
                              "--window-size WxH ", "--input FILE "}) {
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
    }
    for (const char* noise : {"{false}", " x 2", "INT:", "FLOAT:", ":FILE", "TEXT"}) {
        EXPECT_EQ(run.output.find(noise), std::string::npos) << noise << "\n" << run.output;
    }
}

}  // namespace
