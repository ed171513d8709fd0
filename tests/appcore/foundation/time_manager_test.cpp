#include "appcore/foundation/time_manager.h"

#include <gtest/gtest.h>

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
    EXPECT_NEAR(engine::Time::RealTime() - real, 0.5f, 1e-4f);
}

TEST_F(TimeManagerTest, ASecondTimeManagerIsDestroyedAtOnce) {
    engine::Object& second = engine::Object::Create("TimeManager 2");
    second.AddComponent<TimeManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(TimeManager::Instance(), time_);
    EXPECT_TRUE(engine::Object::Create("x").GetScene() != nullptr);
}

TEST(TimeManagerCreation, AStoppedClockAtCreationReadsAsPaused) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    engine::Time::SetTimeScale(0.0f);
    engine::Object::Create("TimeManager").AddComponent<TimeManager>();
    EXPECT_TRUE(TimeManager::Instance()->IsPaused());
    EXPECT_EQ(TimeManager::Instance()->LastTimeScale(), 0.0f);
}

}  // namespace
}  // namespace AppCore
