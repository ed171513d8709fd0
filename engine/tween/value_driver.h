// engine::ValueDriver<T>: a plain move from a start value to an end value through a
// getter/setter pair, for float, 2D and 3D vectors, colours and rotations (quaternions turn
// the shortest way).
#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/tween_driver.h"

namespace engine {

template <class T>
inline constexpr bool kIsTweenValue =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Quat>;

template <class T>
constexpr TweenValueKind TweenValueKindOf() {
    static_assert(kIsTweenValue<T>, "tweens animate float, Vec2, Vec3, Color or Quat values");
    if constexpr (std::is_same_v<T, float>) return TweenValueKind::Float;
    if constexpr (std::is_same_v<T, Vec2>) return TweenValueKind::Vec2;
    if constexpr (std::is_same_v<T, Vec3>) return TweenValueKind::Vec3;
    if constexpr (std::is_same_v<T, Color>) return TweenValueKind::Color;
    if constexpr (std::is_same_v<T, Quat>) return TweenValueKind::Quat;
}

namespace detail {

// start × (1 − s) + end × s: exactly the start at 0 and exactly the end at 1.
template <class T>
T Interpolate(const T& start, const T& end, float share) {
    if constexpr (std::is_same_v<T, Quat>) {
        return glm::slerp(start, end, share);
    } else if constexpr (std::is_same_v<T, Color>) {
        const float keep = 1.0f - share;
        return {start.r * keep + end.r * share, start.g * keep + end.g * share,
                start.b * keep + end.b * share, start.a * keep + end.a * share};
    } else {
        return start * (1.0f - share) + end * share;
    }
}

template <class T>
T Snap(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return std::round(value);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
        return glm::round(value);
    } else {
        return value;
    }
}

}  // namespace detail

// A move of a value from a start to an end, read and written through `Access`: a policy with
// `bool CanRead() const`, `T Read() const`, `bool CanWrite() const` and `void Write(T)`. The
// drivers below differ only in how they reach the value.
template <class T, class Access>
class ValueMoveDriver : public TweenDriver {
public:
    TweenValueKind Kind() const final { return TweenValueKindOf<T>(); }
    void Capture() final {
        if (!hasFrom_ && access_.CanRead()) start_ = access_.Read();
    }
    void Apply(float progress, float eased) final {
        (void)progress;
        Write(detail::Interpolate(start_, end_, eased));
    }
    void SetFrom(const void* value) final {
        start_ = *static_cast<const T*>(value);
        hasFrom_ = true;
        Write(start_);
    }
    void SetSnapping(bool snapping) final { snapping_ = snapping; }

    const T& Start() const { return start_; }
    const T& End() const { return end_; }
    bool HasFrom() const { return hasFrom_; }
    bool Snapping() const { return snapping_; }

protected:
    ValueMoveDriver(Access access, T end) : access_(std::move(access)), end_(end) {}

    Access access_;
    T start_{};
    T end_;
    bool hasFrom_ = false;
    bool snapping_ = false;

private:
    void Write(const T& value) {
        if (access_.CanWrite()) access_.Write(snapping_ ? detail::Snap(value) : value);
    }
};

// A getter/setter pair; either may be missing (a number reported per step has no getter).
template <class T>
struct FunctionAccess {
    std::function<T()> getter;
    std::function<void(T)> setter;

    bool CanRead() const { return static_cast<bool>(getter); }
    T Read() const { return getter(); }
    bool CanWrite() const { return static_cast<bool>(setter); }
    void Write(T value) const { setter(value); }
};

template <class T>
class ValueDriver final : public ValueMoveDriver<T, FunctionAccess<T>> {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : ValueMoveDriver<T, FunctionAccess<T>>({std::move(getter), std::move(setter)}, end) {}

    // A fixed start value, written first at the first step.
    void SetStart(const T& start) {
        this->start_ = start;
        this->hasFrom_ = true;
    }
};

}  // namespace engine
