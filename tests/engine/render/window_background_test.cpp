// A platform that stops the frames when the app goes to the background (a browser hiding the
// page) tells the window directly: the game must pause then, not at its next frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/window.h"
#include "support/fixed_step_options.h"

namespace {

TEST(WindowBackgroundTest, GoingToTheBackgroundPausesAtOnceAndComingBackResumes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Engine engine(velkar_test::FixedStepOptions());
    engine::Window window({.width = 32, .height = 32, .vsync = false});
    std::vector<bool> changes;
    window.onPauseChanged = [&](bool paused) { changes.push_back(paused); };

    window.SetInBackground(true);
    EXPECT_TRUE(window.Paused());
    window.SetInBackground(true);
    window.SetInBackground(false);
    EXPECT_FALSE(window.Paused());
    EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "one change each way";
}

}  // namespace
