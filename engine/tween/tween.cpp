/*
 * Resolves a handle's slot and serial to the manager's record on every call, so a handle whose
 * tween has ended gets null and does nothing. Queries go through Status, which makes no record for
 * a tween in a lane; changes go through Core, which may make one. A setter writes the record and
 * then calls Changed, because a lane steps from its own copy.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// A setting of the record changed: the manager's copy of it follows.
void Changed(detail::TweenCore& core) {
    // Does nothing for a tween outside the lanes; one that no longer fits its lane after the
    // change is moved to the general step.
    TweenManager::Current()->Changed(core);
}

// A callback is attached: the general step plays the tween from now on.
detail::TweenCore& Generalized(detail::TweenCore& core) {
    // Must come before the callback is stored: lanes run no callbacks.
    TweenManager::Current()->MakeGeneral(core);
    return core;
}

}  // namespace

detail::TweenCore* Tween::Core() const {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Find(slot_, serial_) : nullptr;
}

std::optional<detail::TweenStatus> Tween::Status() const {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->StatusOf(slot_, serial_) : std::nullopt;
}

bool Tween::IsActive() const {
    return Status().has_value();
}

bool Tween::IsPlaying() const {
    const auto status = Status();
    return status && status->playing;
}

void Tween::Pause() {
    detail::TweenCore* core = Core();
    if (!core) return;
    // A member is stepped by its sequence, which never looks at the member's own paused flag.
    if (core->parent != detail::kNoSlot) {
        log::Warning("Tween: a tween inside a sequence pauses with its sequence; the pause is ignored");
        return;
    }
    core->paused = true;
    Changed(*core);
}

void Tween::Play() {
    detail::TweenCore* core = Core();
    if (!core) return;
    if (core->parent != detail::kNoSlot) {
        log::Warning("Tween: a tween inside a sequence plays with its sequence; the call is ignored");
        return;
    }
    core->paused = false;
    Changed(*core);
}

bool Tween::Kill(bool complete) {
    detail::TweenCore* core = Core();
    // A completing kill runs the callbacks before it returns, unless the tween is being stepped
    // right now; then it finishes after that step.
    return core && TweenManager::Current()->Kill(*core, complete);
}

float Tween::Duration() const {
    const auto status = Status();
    return status ? static_cast<float>(status->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const auto status = Status();
    return status ? static_cast<float>(status->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (detail::TweenCore* core = Core()) {
        core->ease.ease = ease;
        // NaN stands for the curve's own default, so any other number, zero included, is taken as
        // given.
        core->ease.amplitude = std::isnan(amplitude) ? DefaultEaseAmplitude(ease) : amplitude;
        core->ease.period = std::isnan(period) ? DefaultEasePeriod(ease) : period;
        Changed(*core);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    detail::TweenCore* core = Core();
    if (!core) return *this;
    // The step works from elapsed minus delay, so a late delay would throw the tween back: 0.5 s
    // in, a delay of 2 gives -1.5 and it would stall.
    if (core->parent != detail::kNoSlot || core->started) {
        log::Warning("Tween: a delay is set before the tween starts and outside sequences; it is ignored");
        return *this;
    }
    core->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    Changed(*core);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    detail::TweenCore* core = Core();
    if (!core) return *this;
    if (core->parent != detail::kNoSlot) {
        log::Warning(
            "Tween: the loops of a tween inside a sequence are fixed when it is placed; the call is ignored");
        return *this;
    }
    // Any negative count means endless and 0 becomes one pass: -5 gives -1, 0 gives 1, 3 stays 3.
    core->loops = loops < 0 ? -1 : std::max(1, loops);
    core->loopType = type;
    Changed(*core);
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (detail::TweenCore* core = Core()) {
        core->ignoreTimeScale = ignore;
        Changed(*core);
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    detail::TweenCore* core = Core();
    // Sequences and delayed calls have no driver, so snapping passes them by.
    if (core && core->driver) {
        core->driver->SetSnapping(snapping);
        Changed(*core);
    }
    return *this;
}

Tween& Tween::BindTo(const Lifetimed& target) {
    if (detail::TweenCore* core = Core()) {
        // Replaces any earlier binding. Binding to something other than the object the tween
        // writes into takes it out of its lane.
        core->target = target.LifeToken();
        Changed(*core);
    }
    return *this;
}

Tween& Tween::SetFrom(TweenValueKind kind, const void* value) {
    detail::TweenCore* core = Core();
    if (!core) return *this;
    VELKAR_MISUSE_IF_V(!core->driver, *this, "Tween: only value tweens take a from value; it is ignored");
    // The value travels on as an untyped pointer, so this check is what keeps the driver from
    // reading it as the wrong type.
    VELKAR_MISUSE_IF_V(core->driver->Kind() != kind, *this,
                       "Tween: this tween animates a {}, not a {}; the from value is ignored",
                       TweenValueKindName(core->driver->Kind()), TweenValueKindName(kind));
    if (core->started) {
        log::Warning("Tween: a from value is set before the tween starts; it is ignored");
        return *this;
    }
    core->driver->SetFrom(value);
    Changed(*core);
    return *this;
}

Tween& Tween::From(float value) {
    return SetFrom(TweenValueKind::Float, &value);
}
Tween& Tween::From(const Vec2& value) {
    return SetFrom(TweenValueKind::Vec2, &value);
}
Tween& Tween::From(const Vec3& value) {
    return SetFrom(TweenValueKind::Vec3, &value);
}
Tween& Tween::From(const Color& value) {
    return SetFrom(TweenValueKind::Color, &value);
}
Tween& Tween::From(const Quat& value) {
    return SetFrom(TweenValueKind::Quat, &value);
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // Start callbacks run once, so one attached after the first step has run them is stored but
    // not called.
    if (detail::TweenCore* core = Core()) Generalized(*core).onStart.push_back(std::move(callback));
    return *this;
}

Tween& Tween::OnStep(std::function<void()> callback) {
    if (detail::TweenCore* core = Core()) Generalized(*core).onStep.push_back(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // A callback attached from within a completion callback still runs, since the manager walks
    // the list by index up to its current size.
    if (detail::TweenCore* core = Core()) Generalized(*core).onComplete.push_back(std::move(callback));
    return *this;
}

}  // namespace engine
