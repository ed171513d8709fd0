// The tween manager's lanes: plain value tweens (a SinkDriver with nothing attached, bound to
// what it writes into) stored contiguously by the type of their value, and stepped there with
// no closure, virtual call or lookup. The general record (TweenCore) of a tween in a lane keeps
// its settings; the lane holds a copy of them and the state that changes as it plays. A tween
// leaves its lane for the general step ("goes general") when a callback is attached, it is
// placed in a sequence, it is completed by a kill or bound to something else; its place in
// the step order stays the same.
#pragma once

#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/float_bits.h"
#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/tween/internal/sink_driver.h"
#include "engine/tween/internal/tween_clock.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

// The timing of a tween in a lane, as its general record has it; the seconds it has played
// are kept apart (the only thing a step changes), so the clocks stay clean in the cache.
struct LaneClock {
    double delay = 0.0;
    double duration = 0.0;
    double doneAt = 0.0;  // every pass together, less what counts as exactly at the end
    int loops = 1;
    EaseCurve ease;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool ignoreTimeScale = false;
    bool snapping = false;
    bool paused = false;
    bool ended = false;    // killed or completed: the step passes over it
    bool general = false;  // stepped by the general step from now on
    bool plays = true;     // none of the three above: the common case is one test
};

// What a step writes: read at every step, next to its clock.
template <class T>
struct LaneValue {
    T start{};
    T end{};
    void* target = nullptr;
    void (*write)(void* target, T value) = nullptr;
    const Life* life = nullptr;  // the bound target, which the sink writes into
    const void* hot = nullptr;   // see ValueSink
};

// What only a tween's first step and the manager read.
template <class T>
struct LaneRecordRest {
    T (*read)(const void* target) = nullptr;
    std::uint32_t slot = kNoSlot;
    bool hasFrom = false;
};

// A 3D vector built as an 8-byte pair and a float. Built from three floats, GCC writes them
// one by one to the stack and reads the pair back as 8 bytes to pass it in a register, which
// stalls every step while the store buffer drains.
template <class T>
T InRegisters(const T& value) {
    if constexpr (std::is_same_v<T, Vec3>) {
        const std::uint64_t xy = static_cast<std::uint64_t>(FloatBits(value.x)) |
                                 static_cast<std::uint64_t>(FloatBits(value.y)) << 32;
        Vec3 packed;
        std::memcpy(&packed, &xy, sizeof xy);
        packed.z = value.z;
        return packed;
    } else {
        return value;
    }
}

template <class T>
class ValueLane {
public:
    using Value = T;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(clocks_.size()); }
    std::uint32_t SlotOf(std::uint32_t index) const { return rest_[index].slot; }
    bool IsGeneral(std::uint32_t index) const { return clocks_[index].general; }

    std::uint32_t Add(const TweenCore& core, const SinkDriver<T>& driver) {
        clocks_.emplace_back();
        elapsed_.push_back(core.elapsed);
        values_.emplace_back();
        rest_.emplace_back();
        const std::uint32_t index = Size() - 1;
        LaneValue<T>& value = values_[index];
        value.end = driver.End();
        value.target = driver.Sink().target;
        value.write = driver.Sink().write;
        value.life = driver.Owner();
        value.hot = driver.Sink().hot;
        rest_[index].read = driver.Sink().read;
        rest_[index].slot = core.self;
        clocks_[index].started = core.started;
        Update(index, core, driver);
        return index;
    }

    // Copies the settings of the general record and its driver.
    void Update(std::uint32_t index, const TweenCore& core, const SinkDriver<T>& driver) {
        LaneClock& clock = clocks_[index];
        clock.delay = core.delay;
        clock.duration = core.duration;
        clock.loops = core.loops;
        clock.doneAt = TotalTime(core.duration, core.loops) - kTweenTimeEpsilon;
        clock.ease = core.ease;
        clock.loopType = core.loopType;
        clock.ignoreTimeScale = core.ignoreTimeScale;
        clock.snapping = driver.Snapping();
        clock.paused = core.paused;
        Refresh(clock);
        if (!clock.started) {
            values_[index].start = driver.Start();
            rest_[index].hasFrom = driver.HasFrom();
        }
    }

    // Brings the general record and its driver up to where the lane has played the tween.
    void Pull(std::uint32_t index, TweenCore& core, SinkDriver<T>& driver) const {
        const LaneClock& clock = clocks_[index];
        core.elapsed = elapsed_[index];
        core.started = clock.started;
        if (!clock.started) return;
        driver.SetStart(values_[index].start);
        const double position = std::min(core.elapsed - clock.delay, TotalTime(clock.duration, clock.loops));
        core.pass = ValuePassAt(clock.duration, clock.loops, position).pass;
    }

    void End(std::uint32_t index) {
        clocks_[index].ended = true;
        Refresh(clocks_[index]);
    }
    void SendToGeneral(std::uint32_t index) {
        clocks_[index].general = true;
        Refresh(clocks_[index]);
    }
    void EndAll() {
        for (LaneClock& clock : clocks_) {
            clock.ended = true;
            Refresh(clock);
        }
    }

    // Steps the records [first, first + count): the general step's arithmetic, for tweens
    // with nothing attached. `ended(slot)` is told of a tween that reached its end or lost its
    // target, `general(slot)` steps one that went general. Targets are looked at only while
    // the count of ended lives differs from `livesSeen`, when every target was last alive.
    template <class Ended, class General>
    void Step(std::uint32_t first, std::uint32_t count, double frameTime, double realFrameTime,
              std::uint64_t livesSeen, Ended&& ended, General&& general) {
        // Targets are asked for this many records ahead, so they are at hand when stepped.
        constexpr std::uint32_t kAhead = 16;
        const std::uint32_t last = first + count;
        const bool watchLives = LivesEnded() != livesSeen;
        for (std::uint32_t i = first; i < last; ++i) {
            if (i + kAhead < last) Prefetch(i + kAhead, watchLives);
            LaneClock& clock = clocks_[i];
            if (!clock.plays) {
                if (clock.general) {
                    general(rest_[i].slot);
                    continue;
                }
                if (clock.ended) continue;
            }
            LaneValue<T>& value = values_[i];
            // A paused tween's target is watched too: it dies with it as in the general step.
            if (LivesEnded() != livesSeen && !value.life->alive) {
                ended(rest_[i].slot);
                continue;
            }
            if (clock.paused) continue;
            double& elapsed = elapsed_[i];
            elapsed += clock.ignoreTimeScale ? realFrameTime : frameTime;
            const double position = elapsed - clock.delay;
            if (position < 0.0) continue;
            if (!clock.started) {
                clock.started = true;
                const LaneRecordRest<T>& rest = rest_[i];
                if (!rest.hasFrom) value.start = rest.read(value.target);
            }
            const bool done = position >= clock.doneAt;
            const double playedTo = done ? TotalTime(clock.duration, clock.loops) : position;
            const PassPoint at = ValuePassAt(clock.duration, clock.loops, playedTo);
            const float eased = clock.ease.Evaluate(PassProgress(clock.duration, clock.loopType, at));
            // Each branch makes its own value, so a vector goes to the call in registers.
            if (clock.snapping) {
                value.write(value.target, InRegisters(Snap(Interpolate(value.start, value.end, eased))));
            } else {
                value.write(value.target, InRegisters(Interpolate(value.start, value.end, eased)));
            }
            if (done) ended(rest_[i].slot);
        }
    }

    // Compaction: `from` is never before `to`.
    void Move(std::uint32_t from, std::uint32_t to) {
        if (from == to) return;
        clocks_[to] = clocks_[from];
        elapsed_[to] = elapsed_[from];
        values_[to] = values_[from];
        rest_[to] = rest_[from];
    }
    void Shrink(std::uint32_t size) {
        clocks_.resize(size);
        elapsed_.resize(size);
        values_.resize(size);
        rest_.resize(size);
    }

private:
    static void Refresh(LaneClock& clock) { clock.plays = !clock.paused && !clock.ended && !clock.general; }

    void Prefetch(std::uint32_t index, bool life) const {
        const LaneValue<T>& value = values_[index];
        if (life) __builtin_prefetch(value.life);
        // Every line of the 96 bytes from where the write lands: an object keeps the rest of
        // its pose and what a change of it visits right after it.
        const char* hot = static_cast<const char*>(value.hot);
        __builtin_prefetch(hot, 1);
        __builtin_prefetch(hot + 48, 1);
        __builtin_prefetch(hot + 96, 1);
    }

    std::vector<LaneClock> clocks_;
    std::vector<double> elapsed_;
    std::vector<LaneValue<T>> values_;
    std::vector<LaneRecordRest<T>> rest_;
};

class ValueLanes {
public:
    // Calls f with the lane of the kind's value type.
    template <class F>
    decltype(auto) Visit(TweenValueKind kind, F&& f) {
        switch (kind) {
            case TweenValueKind::Float:
                return f(std::get<ValueLane<float>>(lanes_));
            case TweenValueKind::Vec2:
                return f(std::get<ValueLane<Vec2>>(lanes_));
            case TweenValueKind::Vec3:
                return f(std::get<ValueLane<Vec3>>(lanes_));
            case TweenValueKind::Color:
                return f(std::get<ValueLane<Color>>(lanes_));
            case TweenValueKind::Quat:
                break;
        }
        return f(std::get<ValueLane<Quat>>(lanes_));
    }
    template <class F>
    void ForEach(F&& f) {
        std::apply([&](auto&... lane) { (f(lane), ...); }, lanes_);
    }

private:
    std::tuple<ValueLane<float>, ValueLane<Vec2>, ValueLane<Vec3>, ValueLane<Color>, ValueLane<Quat>> lanes_;
};

}  // namespace engine::detail
