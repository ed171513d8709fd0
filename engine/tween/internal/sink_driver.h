// engine::SinkDriver<T>: a plain move of a value from a start to an end through a ValueSink
// on an object or component. The tween manager steps these without the driver (see
// ValueLanes) while nothing else is attached to the tween; the driver is the general path's
// view of the same tween.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/lifetime.h"
#include "engine/tween/internal/value_sink.h"
#include "engine/tween/value_driver.h"

namespace engine {

template <class T>
class SinkDriver final : public TweenDriver {
public:
    // `owner` is the life of what the sink writes into: nothing is read or written once it
    // is gone, whatever the tween is bound to.
    SinkDriver(ValueSink<T> sink, T end, std::shared_ptr<detail::Life> owner)
        : sink_(sink), end_(end), owner_(std::move(owner)) {}

    TweenValueKind Kind() const override { return TweenValueKindOf<T>(); }
    bool IsPlainValue() const override { return true; }
    void Capture() override {
        if (!hasFrom_ && OwnerAlive()) start_ = sink_.read(sink_.target);
    }
    void Apply(float progress, float eased) override {
        (void)progress;
        Write(detail::Interpolate(start_, end_, eased));
    }
    void SetFrom(const void* value) override {
        start_ = *static_cast<const T*>(value);
        hasFrom_ = true;
        Write(start_);
    }
    void SetSnapping(bool snapping) override { snapping_ = snapping; }

    const ValueSink<T>& Sink() const { return sink_; }
    const detail::Life* Owner() const { return owner_.get(); }
    const T& Start() const { return start_; }
    const T& End() const { return end_; }
    bool HasFrom() const { return hasFrom_; }
    bool Snapping() const { return snapping_; }
    // The start value the tween read when it began elsewhere (in the manager's lanes).
    void SetStart(const T& start) { start_ = start; }

private:
    bool OwnerAlive() const { return owner_ && owner_->alive; }
    void Write(const T& value) {
        if (OwnerAlive()) sink_.write(sink_.target, snapping_ ? detail::Snap(value) : value);
    }

    ValueSink<T> sink_;
    T start_{};
    T end_;
    std::shared_ptr<detail::Life> owner_;
    bool hasFrom_ = false;
    bool snapping_ = false;
};

}  // namespace engine
