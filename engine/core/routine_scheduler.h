// Keeps every started routine and resumes each at its moment of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once. `owner`, when given, is watched: a routine whose owner is
    // gone is never resumed.
    RoutineHandle Start(Routine routine, const Lifetimed* owner);
    void Stop(const RoutineHandle& handle);
    bool IsRunning(const RoutineHandle& handle) const;

    // The frame that has begun and its times: waits begun from now on count from these.
    void SetNow(std::int64_t frame, double gameTime, double realTime) {
        currentFrame_ = frame;
        gameTime_ = gameTime;
        realTime_ = realTime;
    }
    // The routine phase: routines waiting on a frame, on seconds or on a condition.
    void ResumeFrameWaiters(std::int64_t frame, double gameTime, double realTime);
    // The end-of-frame phase.
    void ResumeEndOfFrameWaiters(std::int64_t frame);

    int RunningCount() const;

    void Suspend(Routine::promise_type& promise, Wait wait);

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        detail::LifeHandle owner;
        Wait wait;
        std::int64_t waitFrame = 0;  // frame in which the wait began
        double wakeAt = 0.0;         // for Seconds and RealSeconds
        bool running = false;        // inside Resume: must not be destroyed now
        bool stopRequested = false;
        bool finished = false;
    };

    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    void Resume(Entry& entry);
    void Release(Entry& entry);
    void Compact();

    // In start order; finished entries stay (flagged) until compaction outside any resume.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    std::int64_t currentFrame_ = 0;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    int depth_ = 0;  // nested resumes (a routine starting another)
};

}  // namespace engine
