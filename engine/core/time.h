// engine::Time: the game's clocks. Game time advances by the real frame time × the time
// scale; real time ignores the scale. The clock is either the real one (measured between
// frames) or a fixed step per frame (tests and headless runs): one code path either way.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    // fixedStep > 0: every frame lasts exactly that many real seconds.
    explicit Clock(double fixedStep = 0.0);

    // Starts a new frame: measures (or steps) the real frame time and advances both times.
    void Advance();

    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    float FrameTime() const { return frameTime_; }
    float RealFrameTime() const { return realFrameTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::int64_t FrameCount() const { return frameCount_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    float FixedStep() const { return physicsStep_; }
    void SetFixedStep(float seconds) { physicsStep_ = seconds > 0.0f ? seconds : physicsStep_; }
    bool IsFixed() const { return fixedStep_ > 0.0; }
    double FixedFrameStep() const { return fixedStep_; }

    // Physics steps of game time due this frame (time scale 0: none). Capped so that a long
    // hitch does not snowball.
    int TakePhysicsSteps();

    // Inside a physics step, FrameTime reads as the physics step.
    void SetInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // A real frame never counts for more than this in game time.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

private:
    double fixedStep_;
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    float frameTime_ = 0.0f;
    float realFrameTime_ = 0.0f;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    float physicsStep_ = 1.0f / 60.0f;
    double physicsAccumulator_ = 0.0;
    bool inPhysicsStep_ = false;
};

// Static reads of the running engine's clock, for gameplay code.
class Time {
public:
    static float GameTime();
    static float RealTime();
    static float FrameTime();
    static float RealFrameTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float FixedStep();
};

}  // namespace engine
