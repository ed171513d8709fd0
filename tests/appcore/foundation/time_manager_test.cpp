/*
 * Checks pausing and time scaling against a real engine: the tests write through the ITimeManager
 * pointer and read the outcome back from the engine's own clock. A pause holds the clock at zero
 * while scales and slow motions asked for meanwhile are remembered and take effect on resume. The
 * fixture builds engine and manager first and records both manager events in one shared list, so a
 * test can compare their order as well as their content.
 */
#include "appcore/foundation/time_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "appcore/foundation/slow_motion.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace AppCore {
namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() : engine_({.fixedStep = 1.0 / 60}) {
        engine::Object::Create("TimeManager").AddComponent<TimeManager>();
        time_ = TimeManager::Instance();
        time_->OnPauseEvent.Subscribe(this,
                                      [this](bool p) { events_.push_back(p ? "pause on" : "pause off"); });
        // The subscriber pointer here is this + 1, so the two subscriptions carry different keys;
        // it is only an identity and is not dereferenced here. The scale is cut to four characters
        // for comparison: 0.5 prints as 0.500000 and is kept as 0.50.
        time_->OnTimescaleChangedEvent.Subscribe(
            this + 1, [this](float v) { events_.push_back("scale " + std::to_string(v).substr(0, 4)); });
    }
    engine::Engine engine_;
    ITimeManager* time_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(TimeManagerTest, AScaleAskedForWhilePausedWaitsForThePauseToEnd) {
    EXPECT_FALSE(time_->IsPaused());
    EXPECT_EQ(time_->LastTimeScale(), 1.0f);
    time_->SetIsPaused(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    time_->SetTimescale(0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(time_->Timescale(), 0.0f);
    EXPECT_EQ(time_->LastTimeScale(), 0.5f);
    time_->SetIsPaused(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    time_->SetTimescale(0.3f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f);
    // The 0.50 event sits between the two pause events because it is raised when the scale is
    // asked for, not when it takes effect; resuming applies 0.5 without a second scale event.
    EXPECT_EQ(events_, (std::vector<std::string>{"pause on", "scale 0.50", "pause off", "scale 0.30"}));
}

TEST_F(TimeManagerTest, EveryWriteOfThePauseIsAnnouncedAlsoWhenUnchanged) {
    time_->SetIsPaused(true);
    time_->SetIsPaused(true);
    time_->SetIsPaused(false);
    time_->SetIsPaused(false);
    EXPECT_EQ(events_, (std::vector<std::string>{"pause on", "pause on", "pause off", "pause off"}));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, PausingStopsGameTimeButNotRealTime) {
    engine_.RunFrame();
    time_->SetIsPaused(true);
    const float game = engine::Time::GameTime();
    const float real = engine::Time::RealTime();
    for (int i = 0; i < 30; ++i)
        engine_.RunFrame();
    EXPECT_EQ(engine::Time::GameTime(), game);
    // 30 frames of 1/60 s make 0.5 s; the tolerance absorbs float rounding in the summed real
    // time.
    EXPECT_NEAR(engine::Time::RealTime() - real, 0.5f, 1e-4f);
}

TEST_F(TimeManagerTest, ASecondTimeManagerIsDestroyedAtOnce) {
    engine::Object& second = engine::Object::Create("TimeManager 2");
    second.AddComponent<TimeManager>();
    EXPECT_TRUE(second.IsDestroyed());
    engine_.RunFrame();
    EXPECT_EQ(TimeManager::Instance(), time_);
    // The first one still answers, from an object that outlives scene changes.
    EXPECT_TRUE(dynamic_cast<TimeManager*>(time_)->GetObject().SurvivesSceneChanges());
    time_->SetIsPaused(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(TimeManagerTest, APauseWinsOverSlowMotionsAndTheOneInForceComesBackOnResume) {
    SlowMotion lose;
    lose.Start(0.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    time_->SetIsPaused(true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // A slow motion that begins or ends during the pause leaves the game stopped.
    SlowMotion finish;
    // Started last, so 0.3 is the scale in force at the resume; once it stops during the next
    // pause, the older 0.5 is what the following resume brings back.
    finish.Start(0.3f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    time_->SetIsPaused(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f);
    time_->SetIsPaused(true);
    finish.Stop();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    time_->SetIsPaused(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    lose.Stop();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(time_->LastTimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, ASlowMotionEndsWithItsHolderWhicheverEndsFirst) {
    auto older = std::make_unique<SlowMotion>();
    auto newer = std::make_unique<SlowMotion>();
    older->Start(0.5f);
    newer->Start(0.3f);
    older.reset();  // the newer one stays in force
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f);
    newer->Start(0.25f);  // a new start replaces its holder's own slow motion
    newer.reset();
    // A leftover 0.3 from the first Start would show here, since the holder was reset only once.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    time_->SetTimescale(0.8f);  // the scale asked for comes back under a slow motion's end
    SlowMotion brief;
    brief.Start(0.5f);
    brief.Stop();
    EXPECT_EQ(engine::Time::TimeScale(), 0.8f);
}

// Built without the fixture, whose constructor makes the manager while the clock still runs; here
// the scale must be zero before the component is added.
TEST(TimeManagerCreation, AStoppedClockAtCreationReadsAsPaused) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    engine::Time::SetTimeScale(0.0f);
    engine::Object::Create("TimeManager").AddComponent<TimeManager>();
    EXPECT_TRUE(TimeManager::Instance()->IsPaused());
    EXPECT_EQ(TimeManager::Instance()->LastTimeScale(), 0.0f);
}

}  // namespace
}  // namespace AppCore
