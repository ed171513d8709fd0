// engine::SinkDriver<T>: a plain move of a value from a start to an end through a ValueSink
// on an object or component. The tween manager steps such a tween in its lanes without any
// driver (see ValueLanes) while nothing else is attached to it; the driver is the general
// path's view of the same tween, made when the tween is created or taken out of its lane.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/lifetime.h"
#include "engine/tween/internal/value_sink.h"
#include "engine/tween/value_driver.h"

namespace engine {

// Reads and writes through the sink while `owner`, the life of what the sink writes into, is
// alive: nothing is touched once it is gone, whatever the tween is bound to.
template <class T>
struct SinkAccess {
    ValueSink<T> sink;
    detail::LifeHandle owner;

    bool CanRead() const { return owner && owner->alive; }
    T Read() const { return sink.read(sink.target); }
    bool CanWrite() const { return CanRead(); }
    void Write(T value) const { sink.write(sink.target, value); }
};

template <class T>
class SinkDriver final : public ValueMoveDriver<T, SinkAccess<T>> {
public:
    SinkDriver(ValueSink<T> sink, T end, detail::LifeHandle owner)
        : ValueMoveDriver<T, SinkAccess<T>>({sink, std::move(owner)}, end) {}

    bool IsPlainValue() const override { return true; }

    const ValueSink<T>& Sink() const { return this->access_.sink; }
    const detail::LifeHandle& Owner() const { return this->access_.owner; }
    // Where the tween stood when it played elsewhere (in the manager's lanes).
    void SetStart(const T& start, bool hasFrom) {
        this->start_ = start;
        this->hasFrom_ = hasFrom;
    }
};

}  // namespace engine
