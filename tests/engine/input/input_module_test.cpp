/*
 * Checks how the input module turns pointer events into the per-frame state that game code reads
 * through Pointer, and how it sets the size reported by Screen. Events come from a scripted
 * source, either handed over in code or named in the engine's settings, and running a frame makes
 * the next ones visible. The last test leaves the modules out and expects a pointer at rest.
 */
#include "engine/input/input_module.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/pointer.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_pointer_source.h"
#include "support/temp_content.h"

namespace engine {
namespace {

struct FrameState {
    bool pressed, held, released;
    float x;
    // Lets whole vectors of states be compared in one expectation; x is compared exactly.
    bool operator==(const FrameState&) const = default;
};

// Samples the pointer after each frame, so on a new engine entry 0 holds the state of frame 1.
std::vector<FrameState> RunFrames(Engine& engine, int frames) {
    std::vector<FrameState> states;
    for (int i = 0; i < frames; ++i) {
        engine.RunFrame();
        states.push_back({Pointer::Pressed(), Pointer::Held(), Pointer::Released(), Pointer::Position().x});
    }
    return states;
}

TEST(InputModule, PressedHeldAndReleasedFollowTheTimelineFrameByFrame) {
    Engine engine({.fixedStep = 1.0 / 60});
    auto source = std::make_unique<ScriptedPointerSource>();
    source->Press(2, {100, 50});
    source->Move(3, {110, 50});
    source->Release(5, {120, 50});
    // A tap inside one frame: pressed, held and released in that frame.
    source->Press(7, {300, 50});
    source->Release(7, {300, 50});
    // A press while down or a release while up only moves the pointer.
    source->Release(8, {310, 50});
    // The module takes ownership here, so the steps have to be scripted before this call.
    InputModule::Find()->SetSource(std::move(source));

    // Frame 4 has no step, yet the pointer stays held at 110. In frame 6 the release flag is gone
    // while the position remains 120.
    const std::vector<FrameState> expected = {
        {false, false, false, 0},  {true, true, false, 100},   {false, true, false, 110},
        {false, true, false, 110}, {false, false, true, 120},  {false, false, false, 120},
        {true, true, true, 300},   {false, false, false, 310}, {false, false, false, 310},
    };
    EXPECT_EQ(RunFrames(engine, 9), expected);
}

TEST(InputModule, ReadsTheTimelineAndTheScreenSizeFromTheSettings) {
    velkar_test::TempContent folder;
    folder.Write("input.json", R"([{"frame": 1, "action": "press", "x": 5, "y": 6}])");
    // The settings are applied while the engine is constructed, so the timeline file must already
    // exist.
    Engine engine({.fixedStep = 1.0 / 60,
                   .settings = {{"input", (folder.Root() / "input.json").string()}, {"screen", "720x1280"}}});
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    engine.RunFrame();
    EXPECT_TRUE(Pointer::Pressed());
    EXPECT_EQ(Pointer::Position(), Vec2(5, 6));
}

TEST(InputModule, TheHeadlessScreenIsAPhoneInPortraitByDefault) {
    Engine engine({.fixedStep = 1.0 / 60});
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2340);
    EXPECT_TRUE(Pointer::MultiTouchEnabled());
    Pointer::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Pointer::MultiTouchEnabled());
}

TEST(InputModule, ScreenSizesParseOnlyAsTwoPositiveWholeNumbers) {
    EXPECT_EQ(InputModule::ParseScreenSize("1080x2340")->width, 1080);
    EXPECT_EQ(InputModule::ParseScreenSize("1080x2340")->height, 2340);
    // "0x100" is not read as hexadecimal: it is a width of 0 and a height of 100, refused because
    // of the zero.
    for (const char* bad : {"", "1080", "1080x", "x2340", "0x100", "-5x100", "10.5x20", "10x20x30", "axb"})
        EXPECT_FALSE(InputModule::ParseScreenSize(bad)) << bad;
    // An unreadable size in the settings stops the engine's construction; it doesn't fall back to
    // the default.
    EXPECT_THROW(Engine({.settings = {{"screen", "wide"}}}), std::invalid_argument);
}

TEST(InputModule, WithoutAnInputFacilityThePointerRestsUp) {
    Engine engine({.fixedStep = 1.0 / 60, .installModules = false});
    engine.RunFrame();
    EXPECT_FALSE(Pointer::Pressed());
    EXPECT_FALSE(Pointer::Held());
    EXPECT_EQ(Pointer::Position(), Vec2(0));
}

}  // namespace
}  // namespace engine
