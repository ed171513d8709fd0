/*
 * Checks the pointer source that plays back a timeline of presses, moves and releases, built in
 * code or read from JSON. Poll takes a frame number and appends the steps due by then to the
 * caller's list, handing each out once. Timelines that can't be read or parsed must fail with a
 * ContentError.
 */
#include "engine/input/scripted_pointer_source.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"

namespace engine {
namespace {

TEST(ScriptedPointerSource, HandsOutEachStepOnceAtItsFrameInFileOrderWithinAFrame) {
    // The release for frame 5 is written first on purpose: steps are ordered by frame, and the two
    // of frame 2 keep their order in the file, press before move.
    auto source = ScriptedPointerSource::FromText(R"([
        {"frame": 5, "action": "release", "x": 30, "y": 40},
        {"frame": 2, "action": "press", "x": 10, "y": 20},
        {"frame": 2, "action": "move", "x": 11.5, "y": 21}
    ])",
                                                  "tap.json");
    std::vector<PointerEvent> events;
    source->Poll(1, events);
    EXPECT_TRUE(events.empty());
    source->Poll(2, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].action, PointerEvent::Action::Press);
    EXPECT_EQ(events[0].position, Vec2(10, 20));
    EXPECT_EQ(events[1].action, PointerEvent::Action::Move);
    EXPECT_EQ(events[1].position, Vec2(11.5f, 21));
    // Emptied by hand so that the next check counts just what the next poll brings.
    events.clear();
    source->Poll(4, events);
    EXPECT_TRUE(events.empty());
    source->Poll(9, events);  // a skipped frame still delivers what was due
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, PointerEvent::Action::Release);
    EXPECT_EQ(source->PendingCount(), 0);
    // This is the last frame that has a step, not the last one polled, which was 9; it stays known
    // after the steps are used up.
    EXPECT_EQ(source->LastFrame(), 5);
}

// Polling frame 10 doesn't close the frames before it: a step added afterwards for frame 3 is
// overdue and arrives with the poll of frame 11.
TEST(ScriptedPointerSource, AStepAddedForAPastFrameComesAtTheNextPoll) {
    ScriptedPointerSource source;
    std::vector<PointerEvent> events;
    source.Poll(10, events);
    source.Press(3, {1, 2});
    source.Poll(11, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].action, PointerEvent::Action::Press);
}

TEST(ScriptedPointerSource, MalformedTimelinesNameTheFileTheStepAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Steps are counted from 0 but frames from 1, so a fault in the second entry is reported as
    // step 1, while frame 0 is refused.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"frame": 1})", "expected an array"},
        {R"([{"action": "press", "x": 1, "y": 2}])", "step 0': field 'frame': missing"},
        {R"([{"frame": 0, "action": "press", "x": 1, "y": 2}])", "frames count from 1"},
        {R"([{"frame": 1.5, "action": "press", "x": 1, "y": 2}])", "field 'frame': expected a whole number"},
        {R"([{"frame": 1, "action": "press", "x": 1, "y": 2},
             {"frame": 2, "action": "tap", "x": 1, "y": 2}])",
         "step 1': field 'action'"},
        {R"([{"frame": 1, "action": "move", "x": "left", "y": 2}])", "field 'x': expected a number"},
        {R"([{"frame": 1, "action": "move", "x": 1}])", "field 'y': missing"},
        {R"([{"frame": 1, "action": "move", "x": 1, "y": 2, "z": 3}])", "field 'z': unknown field"},
        {R"([3])", "expected an object"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedPointerSource::FromText(c.text, "input.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("input.json"), std::string::npos) << error.what();
            // The expected text is a fragment that ties the step, the field or the problem to the
            // message, leaving the rest of the wording free.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

TEST(ScriptedPointerSource, AMissingFileIsAClearError) {
    EXPECT_THROW(ScriptedPointerSource::FromFile("/nonexistent/input.json"), ContentError);
}

}  // namespace
}  // namespace engine
