// engine::PunchDriver: a springy push of a vector value (a scale, a position, Euler angles)
// away from its start and back: it reaches start + punch first, then oscillates around the
// start with a linearly shrinking swing and ends exactly at the start.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_driver.h"

namespace engine {

class PunchDriver final : public TweenDriver {
public:
    // vibrato: oscillations over the whole punch; elasticity in [0, 1]: how far each
    // backward swing goes past the start compared with the forward swing before it.
    PunchDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, int vibrato,
                float elasticity);

    TweenValueKind Kind() const override { return TweenValueKind::Vec3; }
    void Capture() override;
    void Apply(float progress, float eased) override;
    void SetFrom(const void* value) override;
    void SetSnapping(bool snapping) override { snapping_ = snapping; }

    // The share of the punch vector at eased time t: 0 at 0, 1 at the first peak, exactly 0
    // at 1.
    static float Curve(float t, int vibrato, float elasticity);

private:
    void Write(Vec3 value);

    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.0f};
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    bool hasFrom_ = false;
    bool snapping_ = false;
};

}  // namespace engine
