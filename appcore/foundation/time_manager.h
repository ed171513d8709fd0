// Pause and time scale: pausing sets the engine's time scale to 0 and ending the pause
// restores the last scale asked for; a scale asked for while paused waits for the pause to end.
#pragma once

#include "appcore/foundation/i_time_manager.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

class TimeManager final : public engine::Component, public ITimeManager {
    VELKAR_REFLECTED(TimeManager);

public:
    // The live time manager, or null.
    static ITimeManager* Instance();

    void OnCreate() override;

    float LastTimeScale() const override { return _lastTimeScale; }
    // The engine's current time scale.
    float Timescale() const override;
    void SetTimescale(float value) override;
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool value) override;

private:
    bool _isPaused = false;
    float _lastTimeScale = 1.0f;
};

}  // namespace AppCore
