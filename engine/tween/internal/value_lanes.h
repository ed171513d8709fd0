// The tween manager's lanes: plain value tweens (a value of an object or component written
// through a ValueSink, nothing attached, bound to what it writes into) stored contiguously by
// the type of their value, and stepped there with no closure, virtual call or lookup. While a
// tween is in its lane the lane's record is all of it: the manager holds no general record
// (TweenCore) or driver for it, and makes them from the record when a handle needs them. A
// tween leaves its lane for the general step ("goes general") when a callback is attached, it
// is placed in a sequence, it is completed by a kill or bound to something else; its place in
// the step order stays the same.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/tween/internal/lane_tween.h"
#include "engine/tween/internal/sink_driver.h"
#include "engine/tween/internal/tween_clock.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

template <class T>
class ValueLane {
public:
    using Value = T;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(tweens_.size()); }
    std::uint32_t SlotOf(std::uint32_t index) const { return rest_[index].slot; }
    bool IsGeneral(std::uint32_t index) const { return tweens_[index].Has(kLaneGeneral); }
    // Ended, or its target is gone (the step ends it when it next looks).
    bool IsOver(std::uint32_t index) const {
        return tweens_[index].Has(kLaneEnded) || !rest_[index].life->alive;
    }
    bool IsPaused(std::uint32_t index) const { return tweens_[index].Has(kLanePaused); }
    double Elapsed(std::uint32_t index) const { return tweens_[index].elapsed; }
    double Duration(std::uint32_t index) const { return tweens_[index].duration; }

    // Takes the whole tween over from its general record, which may then go.
    std::uint32_t Add(const TweenCore& core, const SinkDriver<T>& driver) {
        tweens_.emplace_back();
        rest_.emplace_back();
        const std::uint32_t index = Size() - 1;
        LaneTween<T>& tween = tweens_[index];
        LaneTweenRest<T>& rest = rest_[index];
        const ValueSink<T>& sink = driver.Sink();
        tween.elapsed = core.elapsed;
        tween.end = driver.End();
        tween.target = sink.target;
        tween.write = sink.write;
        tween.hot = HotOffset(sink);
        tween.Set(kLaneFresh, !core.started);
        rest.read = sink.read;
        rest.life = driver.Owner();
        rest.slot = core.self;
        Update(index, core, driver);
        return index;
    }

    // Copies the settings of the general record and its driver.
    void Update(std::uint32_t index, const TweenCore& core, const SinkDriver<T>& driver) {
        LaneTween<T>& tween = tweens_[index];
        LaneTweenRest<T>& rest = rest_[index];
        tween.duration = core.duration;
        tween.loops = core.loops;
        tween.ease = static_cast<std::uint8_t>(core.ease.ease);
        rest.amplitude = core.ease.amplitude;
        rest.period = core.ease.period;
        rest.delay = core.delay;
        tween.Set(kLaneDelayed, core.delay != 0.0);
        tween.Set(kLaneYoyo, core.loopType == LoopType::Yoyo);
        tween.Set(kLaneRealTime, core.ignoreTimeScale);
        tween.Set(kLaneSnapping, driver.Snapping());
        tween.Set(kLanePaused, core.paused);
        if (tween.Has(kLaneFresh)) {
            tween.start = driver.Start();
            rest.hasFrom = driver.HasFrom();
        }
    }

    // Makes the general record and the driver of the tween as the lane plays it.
    void Restore(std::uint32_t index, TweenCore& core) const {
        const LaneTween<T>& tween = tweens_[index];
        const LaneTweenRest<T>& rest = rest_[index];
        core.self = rest.slot;
        core.paused = tween.Has(kLanePaused);
        core.ignoreTimeScale = tween.Has(kLaneRealTime);
        core.target = rest.life;
        core.duration = tween.duration;
        core.delay = rest.delay;
        core.loops = tween.loops;
        core.loopType = tween.Has(kLaneYoyo) ? LoopType::Yoyo : LoopType::Restart;
        core.ease = {static_cast<Ease>(tween.ease), rest.amplitude, rest.period};
        ValueSink<T> sink;
        sink.target = tween.target;
        sink.hot = static_cast<const char*>(tween.target) + tween.hot;
        sink.read = rest.read;
        sink.write = tween.write;
        auto driver = std::make_unique<SinkDriver<T>>(sink, tween.end, rest.life);
        driver->SetSnapping(tween.Has(kLaneSnapping));
        core.driver = std::move(driver);
        Pull(index, core, static_cast<SinkDriver<T>&>(*core.driver));
    }

    // Brings the general record and its driver up to where the lane has played the tween.
    void Pull(std::uint32_t index, TweenCore& core, SinkDriver<T>& driver) const {
        const LaneTween<T>& tween = tweens_[index];
        core.elapsed = tween.elapsed;
        core.started = !tween.Has(kLaneFresh);
        driver.SetStart(tween.start, rest_[index].hasFrom);
        if (!core.started) return;
        const double position =
            std::min(core.elapsed - rest_[index].delay, TotalTime(tween.duration, tween.loops));
        core.pass = ValuePassAt(tween.duration, tween.loops, position).pass;
    }

    void End(std::uint32_t index) { tweens_[index].Set(kLaneEnded, true); }
    void SendToGeneral(std::uint32_t index) { tweens_[index].Set(kLaneGeneral, true); }
    void EndAll() {
        for (LaneTween<T>& tween : tweens_)
            tween.Set(kLaneEnded, true);
    }

    // Steps the records [first, first + count): the general step's arithmetic, for tweens
    // with nothing attached. `ended(slot)` is told of a tween that reached its end or lost its
    // target (the lane has ended it), `general(slot)` steps one that went general. Targets
    // are looked at only while the count of ended lives differs from `livesSeen`, when every
    // target was last alive.
    //
    // The values of a few tweens are worked out first and written after, in the same order:
    // with no call among them the arithmetic keeps its state in registers, and a vector's
    // three floats are long stored when they are passed on as a pair. Whatever reads
    // what earlier tweens wrote (a first step reading its start, a general tween) waits until
    // they are written.
    template <class Ended, class General>
    void Step(std::uint32_t first, std::uint32_t count, double frameTime, double realFrameTime,
              std::uint64_t livesSeen, Ended&& ended, General&& general) {
        // Targets are asked for this many records ahead, so they are at hand when stepped.
        constexpr std::uint32_t kAhead = 16;
        const std::uint32_t last = first + count;
        const bool watchLives = LivesEnded() != livesSeen;
        Writes writes;
        for (std::uint32_t i = first; i < last; ++i) {
            if (i + kAhead < last) Prefetch(i + kAhead, watchLives);
            LaneTween<T>& tween = tweens_[i];
            if (tween.Has(kLaneIdle)) {
                if (tween.Has(kLaneGeneral)) {
                    Write(writes, livesSeen, ended);
                    general(rest_[i].slot);
                    continue;
                }
                if (tween.Has(kLaneEnded)) continue;
            }
            // A paused tween's target is watched too: it dies with it as in the general step.
            if (LivesEnded() != livesSeen && !rest_[i].life->alive) {
                tween.Set(kLaneEnded, true);
                ended(rest_[i].slot);
                continue;
            }
            if (tween.Has(kLanePaused)) continue;
            tween.elapsed += tween.Has(kLaneRealTime) ? realFrameTime : frameTime;
            // Without a delay the position is the elapsed time itself (x − 0 is x).
            double position = tween.elapsed;
            if (tween.Has(kLaneWaiting)) {
                const LaneTweenRest<T>& rest = rest_[i];
                if (tween.Has(kLaneDelayed)) {
                    position -= rest.delay;
                    if (position < 0.0) continue;
                }
                if (tween.Has(kLaneFresh)) {
                    tween.Set(kLaneFresh, false);
                    if (!rest.hasFrom) {
                        Write(writes, livesSeen, ended);
                        tween.start = rest.read(tween.target);
                    }
                }
            }
            const double total = TotalTime(tween.duration, tween.loops);
            const bool done = position >= total - kTweenTimeEpsilon;
            const PassPoint at = ValuePassAt(tween.duration, tween.loops, done ? total : position);
            const LoopType loopType = tween.Has(kLaneYoyo) ? LoopType::Yoyo : LoopType::Restart;
            const float eased = Eased(i, PassProgress(tween.duration, loopType, at));
            T value = Interpolate(tween.start, tween.end, eased);
            if (tween.Has(kLaneSnapping)) value = Snap(value);
            writes.pending[writes.count++] = {value, i, done};
            if (writes.count == kWritesAtOnce) Write(writes, livesSeen, ended);
        }
        Write(writes, livesSeen, ended);
    }

    // Compaction: `from` is never before `to`.
    void Move(std::uint32_t from, std::uint32_t to) {
        if (from == to) return;
        tweens_[to] = tweens_[from];
        rest_[to] = std::move(rest_[from]);
    }
    // Room for `more` records, exactly when that is more than doubling would give.
    void Reserve(std::uint32_t more) {
        const std::size_t size = tweens_.size() + more;
        if (size <= tweens_.capacity()) return;
        const std::size_t room = std::max(size, 2 * tweens_.size());
        tweens_.reserve(room);
        rest_.reserve(room);
    }
    void Shrink(std::uint32_t size) {
        tweens_.resize(size);
        rest_.resize(size);
    }

private:
    static constexpr std::uint32_t kWritesAtOnce = 4;
    // Values worked out and not yet written, in step order.
    struct Writes {
        struct Pending {
            T value;
            std::uint32_t index;
            bool done;
        };
        Pending pending[kWritesAtOnce];
        std::uint32_t count = 0;
    };

    template <class Ended>
    void Write(Writes& writes, std::uint64_t livesSeen, Ended& ended) {
        for (std::uint32_t k = 0; k < writes.count; ++k) {
            const typename Writes::Pending& pending = writes.pending[k];
            LaneTween<T>& tween = tweens_[pending.index];
            // A write that ended a life (a target's setter) spares the targets after it.
            if (LivesEnded() != livesSeen && !rest_[pending.index].life->alive) {
                tween.Set(kLaneEnded, true);
                ended(rest_[pending.index].slot);
                continue;
            }
            tween.write(tween.target, pending.value);
            if (pending.done) {
                tween.Set(kLaneEnded, true);
                ended(rest_[pending.index].slot);
            }
        }
        writes.count = 0;
    }

    static std::int16_t HotOffset(const ValueSink<T>& sink) {
        const std::ptrdiff_t offset =
            static_cast<const char*>(sink.hot) - static_cast<const char*>(sink.target);
        return offset >= INT16_MIN && offset <= INT16_MAX ? static_cast<std::int16_t>(offset) : 0;
    }

    // The easing reads its parameters (apart from the record) only for the curves that use them.
    float Eased(std::uint32_t index, float progress) const {
        const Ease ease = static_cast<Ease>(tweens_[index].ease);
        float share = 0.0f;
        if (EaseWithoutCall(ease, progress, share)) return share;
        if (!UsesParameters(ease)) return EaseValue(ease, progress);
        return EaseValue(ease, progress, rest_[index].amplitude, rest_[index].period);
    }

    void Prefetch(std::uint32_t index, bool life) const {
        const LaneTween<T>& tween = tweens_[index];
        if (life) __builtin_prefetch(rest_[index].life.get());
        // Every line of the 96 bytes from where the write lands: an object keeps the rest of
        // its pose and what a change of it visits right after it.
        const char* hot = static_cast<const char*>(tween.target) + tween.hot;
        __builtin_prefetch(hot, 1);
        __builtin_prefetch(hot + 48, 1);
        __builtin_prefetch(hot + 96, 1);
    }

    std::vector<LaneTween<T>> tweens_;
    std::vector<LaneTweenRest<T>> rest_;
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
