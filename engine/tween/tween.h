// engine::Tween: a handle to a tween, a sequence or a delayed call of the tween manager.
// A handle stays safe to keep and to call after its tween has ended: an ended tween simply
// reads as not active and ignores every call. Handles are cheap values; copies name the
// same tween.
//
// Life of a tween: it is created playing, steps once per frame (game time by default,
// real time when it ignores the time scale), reads its start value and runs its start
// callbacks at its first step (after its delay), completes at its end (running its
// completion callbacks) and is then gone. Killing ends it early: where it stands without
// callbacks, or after jumping to its end with them. A tween bound to an object or a
// component dies silently with it.
//
// The setters return the handle, so a tween is set up in one chained expression:
//   tween::LocalMove(object, {0, 2, 0}, 0.5f).SetEase(Ease::InQuad).OnComplete([] { ... });
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/color.h"
#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

namespace engine {

class TweenManager;

class Tween {
public:
    Tween() = default;

    // The handle was given a tween (it may have ended since).
    bool IsSet() const { return serial_ != 0; }
    // The tween exists and was not killed (completing kills it).
    bool IsActive() const;
    // Active, not paused and not finishing; a tween inside a sequence plays when its
    // sequence does.
    bool IsPlaying() const;

    void Pause();
    void Play();
    // complete false: stops where it stands, without callbacks. complete true: first brings
    // the tween (or the whole sequence) to its end, running the callbacks on the way and its
    // completion callbacks, then kills it. An ended tween is left alone. Returns whether the
    // tween is now killed or ends with the step it is running in; false when the kill is
    // refused (an ended tween, or a tween inside a sequence, which ends with its sequence).
    bool Kill(bool complete = false);
    // Forgets the tween without touching it.
    void Reset() { *this = Tween(); }

    // One pass, seconds (without the delay).
    float Duration() const;
    // Seconds stepped so far, delay included.
    float Elapsed() const;

    // Single tweens ease out quad and sequences run linear unless told otherwise. The
    // parameters are the curve's (see Ease); kEaseDefault keeps the curve's default.
    Tween& SetEase(Ease ease, float amplitude = kEaseDefault, float period = kEaseDefault);
    // Seconds before the first step; only before the tween starts, and not inside a
    // sequence (place it with Insert instead).
    Tween& SetDelay(float seconds);
    // loops: number of passes, -1 without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time instead of scaled game time. Inside a sequence the sequence's clock
    // counts.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Rounds written float and vector values to whole units.
    Tween& SetSnapping(bool snapping = true);
    // The tween dies silently when this object or component is destroyed.
    Tween& BindTo(const Lifetimed& target);
    // Replaces the start value (written at once), instead of reading the target at the
    // first step. The type must be the animated value's.
    Tween& From(float value);
    Tween& From(const Vec2& value);
    Tween& From(const Vec3& value);
    Tween& From(const Color& value);
    Tween& From(const Quat& value);

    // Callbacks add up and run in the order attached. Start: the first step that runs;
    // step: after every step's values are written; complete: at the end.
    Tween& OnStart(std::function<void()> callback);
    Tween& OnStep(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    bool operator==(const Tween& other) const { return serial_ == other.serial_; }

protected:
    friend class TweenManager;
    Tween(std::uint32_t slot, std::uint64_t serial) : slot_(slot), serial_(serial) {}
    detail::TweenCore* Core() const;
    std::optional<detail::TweenStatus> Status() const;
    Tween& SetFrom(TweenValueKind kind, const void* value);

    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
