// Pause and time scale: pausing sets the engine's time scale to 0 and ending the pause
// restores the scale in force; a scale asked for while paused, and a slow motion begun or ended
// while paused, wait for the pause to end.
#pragma once

#include <cstdint>
#include <vector>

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

    float LastTimeScale() const override;
    // The engine's current time scale.
    float Timescale() const override;
    void SetTimescale(float value) override;
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool value) override;

    std::uint64_t BeginSlowMotion(float scale) override;
    void EndSlowMotion(std::uint64_t id) override;

private:
    struct SlowMotionInForce {
        std::uint64_t id;
        float scale;
    };

    // Writes the scale in force (0 while paused) to the engine.
    void Apply();

    bool _isPaused = false;
    // The last scale asked for through SetTimescale.
    float lastTimeScale_ = 1.0f;
    std::vector<SlowMotionInForce> slowMotions_;  // oldest first
};

}  // namespace AppCore
