// GameLoop::RunThen: the loop every run of the game goes through (and, in the browser, the
// page's animation frames): it stops after the last frame, when asked, or on a content error,
// and hands the exit code to the caller's clean-up exactly once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/render/game_loop.h"
#include "support/fixed_step_options.h"

namespace {

struct RunCase {
    const char* name;
    std::optional<std::int64_t> frames;
    int stopAfter;    // the stop condition holds after this frame (0: never)
    int failInFrame;  // a content error in this frame (0: none)
    int framesRun;
    int exitCode;
};

class GameLoopRunThenTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(GameLoopRunThenTest, StopsAndFinishesOnce) {
    const RunCase& run = GetParam();
    engine::Engine engine(velkar_test::FixedStepOptions());
    engine::GameLoop loop(engine, nullptr);
    int frame = 0;
    loop.beforeFrame = [&] {
        if (++frame == run.failInFrame)
            throw engine::ContentError("level.json", "Road", "width", "not a number");
    };
    std::vector<int> finishedWith;
    const int returned = loop.RunThen(
        {.frames = run.frames}, [&] { return run.stopAfter > 0 && loop.FramesRun() >= run.stopAfter; },
        [&](int exitCode) {
            finishedWith.push_back(exitCode);
            return exitCode + 40;
        });
    EXPECT_EQ(loop.FramesRun(), run.framesRun);
    ASSERT_EQ(finishedWith.size(), 1u) << "the clean-up runs once";
    EXPECT_EQ(finishedWith[0], run.exitCode);
    EXPECT_EQ(returned, run.exitCode + 40) << "RunThen returns what the clean-up made of the code";
    if (run.failInFrame > 0) {
        EXPECT_NE(loop.Error().find("level.json"), std::string::npos) << loop.Error();
        EXPECT_NE(loop.Error().find("width"), std::string::npos) << loop.Error();
    } else {
        EXPECT_EQ(loop.Error(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, GameLoopRunThenTest,
                         ::testing::Values(RunCase{"LastFrame", 5, 0, 0, 5, 0},
                                           RunCase{"StopConditionBeforeTheLastFrame", 10, 3, 0, 3, 0},
                                           RunCase{"LastFrameBeforeTheStopCondition", 2, 6, 0, 2, 0},
                                           RunCase{"StopConditionWithoutAFrameLimit", std::nullopt, 4, 0, 4,
                                                   0},
                                           RunCase{"ContentErrorEndsTheRun", 10, 0, 3, 2, 1}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

}  // namespace
