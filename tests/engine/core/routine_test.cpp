/*
 * Drives coroutines on a component through whole engine frames and checks in which frame each wait
 * resumes. The routines write the frame count into lists on their component, and the tests read
 * those lists after running frames by hand. The other tests cover what ends a routine: its object
 * being deactivated, destroyed or dropped by a scene change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "support/temp_content.h"

namespace {

struct Waiter : engine::Component {
    std::vector<std::int64_t> gameWakes;
    std::vector<std::int64_t> realWakes;
    std::vector<std::int64_t> endOfFrames;
    int untilHits = 0;
    bool flag = false;

    engine::Routine WaitGame() {
        co_await engine::Seconds{0.5};
        gameWakes.push_back(engine::Time::FrameCount());
    }
    engine::Routine WaitReal() {
        co_await engine::RealSeconds{0.5};
        realWakes.push_back(engine::Time::FrameCount());
    }
    engine::Routine EveryEnd() {
        while (true) {
            co_await engine::EndOfFrame{};
            endOfFrames.push_back(engine::Time::FrameCount());
        }
    }
    engine::Routine WaitFlag() {
        // The condition reads the member through this at each check, so a later change to flag is
        // seen; the component has to outlive the wait.
        co_await engine::Until{[this] { return flag; }};
        ++untilHits;
    }
};

class Routines : public ::testing::Test {
protected:
    velkar_test::TempContent content;
    // A step of 0.125 s makes the 0.5 s waits exactly 4 frames. The engine takes its directory
    // from content, so content must be declared first.
    engine::Engine engine{{.fixedStep = 0.125, .contentDir = content.Dir(), .installModules = false}};
    Waiter& waiter = engine::Object::Create("Waiter").AddComponent<Waiter>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame();
    }
};

struct ScaleCase {
    float timeScale;
    std::vector<std::int64_t> gameWakes;
};

TEST_F(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    // Half speed advances 0.0625 s of game time a frame, so 0.5 s takes 8 frames. At scale 0 the
    // game wait is still pending when the loop ends, which is why that case comes last.
    for (const ScaleCase& c : {ScaleCase{1.0f, {4}}, ScaleCase{0.5f, {8}}, ScaleCase{0.0f, {}}}) {
        SCOPED_TRACE(c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        waiter.gameWakes.clear();
        waiter.realWakes.clear();
        std::int64_t start = engine::Time::FrameCount();
        waiter.StartRoutine(waiter.WaitGame());
        waiter.StartRoutine(waiter.WaitReal());
        Frames(12);
        std::vector<std::int64_t> game;
        for (auto frame : waiter.gameWakes)
            game.push_back(frame - start);
        EXPECT_EQ(game, c.gameWakes);
        ASSERT_EQ(waiter.realWakes.size(), 1u);
        EXPECT_EQ(waiter.realWakes[0] - start, 4);
    }
}

TEST_F(Routines, EndOfFrameAndConditionsResumeAtTheirMoments) {
    waiter.StartRoutine(waiter.EveryEnd());
    auto flagHandle = waiter.StartRoutine(waiter.WaitFlag());
    Frames(2);
    // Both routines start before the first frame, and the end of that same frame already counts as
    // frame 1.
    EXPECT_EQ(waiter.endOfFrames, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(flagHandle.IsRunning());
    waiter.flag = true;
    Frames(1);
    EXPECT_EQ(waiter.untilHits, 1);
    EXPECT_FALSE(flagHandle.IsRunning());
}

TEST_F(Routines, RoutinesStopWithTheirOwnersDeactivationOrDestruction) {
    auto first = waiter.StartRoutine(waiter.EveryEnd());
    Frames(1);
    waiter.GetObject().SetActive(false);
    // Deactivation stops the routine at once, with no frame run in between.
    EXPECT_FALSE(first.IsRunning());
    waiter.GetObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(waiter.endOfFrames.size(), 1u);  // the stopped routine never came back

    auto second = waiter.StartRoutine(waiter.EveryEnd());
    engine::Destroy(waiter.GetObject());
    EXPECT_FALSE(second.IsRunning());
    Frames(2);
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(Routines, ARoutineOnASurvivingObjectOutlivesASceneChange) {
    content.Write("scenes/Next.json", R"({"objects": [{"name": "Fresh"}]})");
    waiter.GetObject().MarkSurvivesSceneChanges();
    waiter.StartRoutine(waiter.EveryEnd());
    auto& local = engine::Object::Create("Doomed").AddComponent<Waiter>();
    auto localRoutine = local.StartRoutine(local.EveryEnd());
    Frames(1);
    // Called between frames, the load takes effect immediately, so the doomed object's routine has
    // already stopped on the next line.
    engine.LoadScene("Next");
    EXPECT_FALSE(localRoutine.IsRunning());
    Frames(3);
    // One frame before the load and three after it make four entries without a gap.
    EXPECT_EQ(waiter.endOfFrames.size(), 4u);
    EXPECT_NE(engine.ActiveScene().Find("Fresh"), nullptr);
    EXPECT_EQ(engine.ActiveScene().Find("Doomed"), nullptr);
}

}  // namespace
