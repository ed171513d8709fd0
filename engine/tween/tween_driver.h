// What a tween animates: the value it reads at its start and writes at every step. The
// tween manager owns one driver per value tween; delayed calls and sequences have none.
#pragma once

#include <cstdint>

namespace engine {

// The type of the animated value, so a "from" value of the wrong type is caught.
enum class TweenValueKind : std::uint8_t { Float, Vec2, Vec3, Color, Quat };
inline constexpr int kValueKinds = 5;

const char* TweenValueKindName(TweenValueKind kind);

class TweenDriver {
public:
    virtual ~TweenDriver() = default;

    virtual TweenValueKind Kind() const = 0;
    // Reads the start value from the target, unless a "from" value replaced it. Runs once,
    // at the tween's first step, so the tween starts from wherever its target is by then.
    virtual void Capture() = 0;
    // `progress` is the share of one pass's time (0 to 1), `eased` the easing's share of
    // the way at that time.
    virtual void Apply(float progress, float eased) = 0;
    // Replaces the start value and writes it at once; `value` points to a value of Kind().
    virtual void SetFrom(const void* value) = 0;
    // Rounds written values to whole units (float and vector values).
    virtual void SetSnapping(bool snapping) { (void)snapping; }
    // A SinkDriver: the manager may step the tween without calling the driver.
    virtual bool IsPlainValue() const { return false; }
};

}  // namespace engine
