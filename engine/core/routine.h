// Routines: C++20 coroutines that wait between their steps.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::Seconds{0.5f};   // game time: slows with the time scale
//           Toggle();
//       }
//   }
//   StartRoutine(Blink());
//
// Awaitables: NextFrame (resumes in the next frame's routine phase), EndOfFrame (after the
// frame is drawn), Seconds (game time), RealSeconds (real time), Until (a condition checked
// every frame). A routine owned by a component stops when that component is destroyed,
// disabled or its object deactivated; a stopped routine's frame is destroyed, so code after
// its last co_await never runs.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"

namespace engine {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        std::uint64_t id = 0;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(coroutine_handle<promise_type>::from_promise(*this)); }
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The scheduler takes the coroutine over.
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Names a started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::function<bool()> condition;
};

namespace detail {
// Registers the suspended routine with its scheduler under the given wait.
void Suspend(Routine::promise_type& promise, Wait wait);
}  // namespace detail

template <WaitKind K>
struct TimedAwaitable {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { detail::Suspend(handle.promise(), Wait{K, seconds, {}}); }
    void await_resume() const noexcept {}
};

struct NextFrame : TimedAwaitable<WaitKind::NextFrame> {};
struct EndOfFrame : TimedAwaitable<WaitKind::EndOfFrame> {};
struct Seconds : TimedAwaitable<WaitKind::Seconds> {
    explicit Seconds(double s) { seconds = s; }
};
struct RealSeconds : TimedAwaitable<WaitKind::RealSeconds> {
    explicit RealSeconds(double s) { seconds = s; }
};
struct Until {
    std::function<bool()> condition;
    // Resumes at once when the condition already holds.
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle handle) {
        detail::Suspend(handle.promise(), Wait{WaitKind::Until, 0, condition});
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
