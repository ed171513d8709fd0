/*
 * Holds at most one slow motion, through the time manager if there is one, otherwise directly on
 * the engine's time scale. The stored id tells Stop which way to undo it; 0 means nothing is held,
 * so a repeated Stop does nothing.
 */
#include "appcore/foundation/slow_motion.h"

#include "appcore/foundation/time_manager.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace AppCore {

void SlowMotion::Start(float scale) {
    Stop();
    if (ITimeManager* time = TimeManager::Instance()) {
        id_ = time->BeginSlowMotion(scale);
    } else if (engine::Engine::HasCurrent()) {
        engine::Time::SetTimeScale(scale);
        id_ = kWithoutManager;
    }
}

void SlowMotion::Stop() {
    if (id_ == 0) return;
    const std::uint64_t id = id_;
    id_ = 0;
    if (id == kWithoutManager) {
        if (engine::Engine::HasCurrent()) engine::Time::SetTimeScale(1.0f);
    } else if (ITimeManager* time = TimeManager::Instance()) {
        // A time manager gone already took its slow motions with it.
        time->EndSlowMotion(id);
    }
}

}  // namespace AppCore
