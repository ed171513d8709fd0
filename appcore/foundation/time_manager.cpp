/*
 * Combines a base time scale, the slow motions in force and a pause flag into the one scale the
 * engine runs at. The setters and the slow-motion calls change their own piece of state, then call
 * Apply, and only then raise their event, so a listener finds the engine already updated.
 */
#include "appcore/foundation/time_manager.h"

#include <algorithm>

#include "appcore/foundation/service_instance.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

VELKAR_REFLECT(AppCore::TimeManager) {
    type.Field<&TimeManager::_isPaused>();
}

namespace AppCore {

namespace {
engine::Ref<ITimeManager> g_timeManager;
// Never reused, not even by a later time manager, so a stale id ends nothing.
std::uint64_t g_nextSlowMotion = 1;
}  // namespace

ITimeManager* TimeManager::Instance() {
    return g_timeManager.Get();
}

void TimeManager::OnCreate() {
    if (!ClaimServiceInstance(g_timeManager, static_cast<ITimeManager*>(this), *this,
                              Newcomer::DestroyAtOnce))
        return;
    lastTimeScale_ = engine::Time::TimeScale();
    _isPaused = lastTimeScale_ == 0.0f;
}

float TimeManager::LastTimeScale() const {
    // The newest slow motion wins: with a base of 1, then 0.5 and 0.2 begun in that order, this
    // gives 0.2. Ending the 0.5 first changes nothing, and ending the 0.2 first brings back 0.5.
    return slowMotions_.empty() ? lastTimeScale_ : slowMotions_.back().scale;
}

float TimeManager::Timescale() const {
    return engine::Time::TimeScale();
}

void TimeManager::Apply() {
    engine::Time::SetTimeScale(_isPaused ? 0.0f : LastTimeScale());
}

void TimeManager::SetTimescale(float value) {
    lastTimeScale_ = value;
    Apply();
    OnTimescaleChangedEvent.Raise(value);
}

void TimeManager::SetIsPaused(bool value) {
    _isPaused = value;
    Apply();
    OnPauseEvent.Raise(value);
}

std::uint64_t TimeManager::BeginSlowMotion(float scale) {
    // Ids count up from 1, clear of the 0 that SlowMotion reads as not in force.
    const std::uint64_t id = g_nextSlowMotion++;
    slowMotions_.push_back({id, scale});
    Apply();
    OnTimescaleChangedEvent.Raise(scale);
    return id;
}

void TimeManager::EndSlowMotion(std::uint64_t id) {
    const auto ended =
        std::find_if(slowMotions_.begin(), slowMotions_.end(),
                     [id](const SlowMotionInForce& slowMotion) { return slowMotion.id == id; });
    if (ended == slowMotions_.end()) return;
    slowMotions_.erase(ended);
    Apply();
    OnTimescaleChangedEvent.Raise(LastTimeScale());
}

}  // namespace AppCore
