/*
 * Advances real and game time once per frame and turns game time into whole physics steps. Advance
 * adds the scaled frame time to an accumulator, and TakePhysicsSteps draws it down, carrying the
 * remainder to the next frame. The Time functions forward to the current engine's clock, so they
 * need a running engine.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

Clock::Clock(double fixedStep) : fixedStep_(fixedStep) {}

void Clock::Advance() {
    double real = fixedStep_;
    if (!IsFixed()) {
        auto now = std::chrono::steady_clock::now();
        // The first measured frame has no earlier moment to count from and lasts 0 seconds.
        real = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
        last_ = now;
        started_ = true;
    }
    ++frameCount_;
    realFrameTime_ = static_cast<float>(real);
    realTime_ += real;
    // The cap comes before the scale: a 2 second hitch at scale 0.5 adds about 0.167 seconds of
    // game time, while real time gains the full 2.
    frameTime_ = std::min(static_cast<float>(real), kMaxFrameTime) * timeScale_;
    gameTime_ += frameTime_;
    physicsAccumulator_ += frameTime_;
}

int Clock::TakePhysicsSteps() {
    constexpr int kMaxSteps = 8;
    // A little slack so that a fixed frame step equal to the physics step gives exactly one
    // physics step per frame despite rounding.
    const double slack = physicsStep_ * 1e-4;
    int steps = 0;
    while (physicsAccumulator_ + slack >= physicsStep_ && steps < kMaxSteps) {
        physicsAccumulator_ -= physicsStep_;
        ++steps;
    }
    // At the cap the backlog is cut to one step at most: 20 steps due means 8 taken and 1 kept,
    // with 11 dropped.
    if (steps == kMaxSteps) physicsAccumulator_ = std::min<double>(physicsAccumulator_, physicsStep_);
    // The slack can let the last step take slightly more than was there.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
    return steps;
}

namespace {
Clock& Current() {
    return Engine::Current().GetClock();
}
}  // namespace

float Time::GameTime() {
    return static_cast<float>(Current().GameTime());
}
float Time::RealTime() {
    return static_cast<float>(Current().RealTime());
}
float Time::FrameTime() {
    Clock& clock = Current();
    return clock.InPhysicsStep() ? clock.FixedStep() : clock.FrameTime();
}
float Time::RealFrameTime() {
    return Current().RealFrameTime();
}
float Time::TimeScale() {
    return Current().TimeScale();
}
void Time::SetTimeScale(float scale) {
    Current().SetTimeScale(scale);
}
std::int64_t Time::FrameCount() {
    return Current().FrameCount();
}
int Time::TargetFrameRate() {
    return Current().TargetFrameRate();
}
void Time::SetTargetFrameRate(int fps) {
    Current().SetTargetFrameRate(fps);
}
float Time::FixedStep() {
    return Current().FixedStep();
}

}  // namespace engine
