#include "appcore/foundation/time_manager.h"

#include "appcore/foundation/service_instance.h"

#include "engine/core/object.h"
#include "engine/core/time.h"

VELKAR_REFLECT(AppCore::TimeManager) {
    type.Field("_isPaused", &TimeManager::_isPaused);
}

namespace AppCore {

namespace {
engine::Ref<ITimeManager> g_instance;
}  // namespace

ITimeManager* TimeManager::Instance() {
    return g_instance.Get();
}

void TimeManager::OnCreate() {
    if (!ClaimServiceInstance(g_instance, static_cast<ITimeManager*>(this), *this, Newcomer::DestroyAtOnce))
        return;
    _lastTimeScale = engine::Time::TimeScale();
    _isPaused = _lastTimeScale == 0.0f;
}

float TimeManager::Timescale() const {
    return engine::Time::TimeScale();
}

void TimeManager::SetTimescale(float value) {
    if (!_isPaused) engine::Time::SetTimeScale(value);
    _lastTimeScale = value;
    OnTimescaleChangedEvent.Raise(value);
}

void TimeManager::SetIsPaused(bool value) {
    _isPaused = value;
    engine::Time::SetTimeScale(value ? 0.0f : _lastTimeScale);
    OnPauseEvent.Raise(value);
}

}  // namespace AppCore
