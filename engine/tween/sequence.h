// engine::Sequence: a handle to a tween sequence, a timeline of member tweens and callbacks.
// Members are placed on the timeline while the sequence is built (before its first step);
// from then on the sequence plays them: a member reads its start value and runs its start
// callbacks when the playhead first reaches it, eases over its own span with its own easing
// and runs its completion callbacks when the playhead passes its end. The sequence's own
// timeline runs linear unless given an easing. An empty sequence completes at its first step.
// A member belongs to its sequence: kill, pause or play the sequence, not the member.
#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Places the tween at the end of the timeline.
    Sequence& Append(const Tween& member);
    // Places the tween at a time of the timeline (seconds from its start).
    Sequence& Insert(float time, const Tween& member);
    // Places the tween at the start time of the last member placed (0 when none).
    Sequence& Join(const Tween& member);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    // Lengthens the timeline by an empty stretch.
    Sequence& AppendInterval(float seconds);

    // The timeline as built so far: one pass, seconds. Same as Duration().
    float Length() const { return Duration(); }

    // The setters of Tween, returning the sequence for chaining.
    Sequence& SetEase(Ease ease, float amplitude = kEaseDefault, float period = kEaseDefault) {
        Tween::SetEase(ease, amplitude, period);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetIgnoreTimeScale(bool ignore = true) {
        Tween::SetIgnoreTimeScale(ignore);
        return *this;
    }
    Sequence& BindTo(const Lifetimed& target) {
        Tween::BindTo(target);
        return *this;
    }
    Sequence& OnStart(std::function<void()> callback) {
        Tween::OnStart(std::move(callback));
        return *this;
    }
    Sequence& OnStep(std::function<void()> callback) {
        Tween::OnStep(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class TweenManager;
    Sequence(std::uint32_t slot, std::uint64_t serial) : Tween(slot, serial) {}
};

}  // namespace engine
