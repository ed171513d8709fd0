// engine::JumpDriver: a position that moves to its end point in one or more hops. The
// horizontal move (X and Z) follows the tween's easing; the height follows time: a straight
// line from the start height to the end height plus one parabolic arc per hop, so each hop
// rises like out quad and falls like in quad, the way a thrown body does.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_driver.h"

namespace engine {

class JumpDriver final : public TweenDriver {
public:
    JumpDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float height,
               int jumps);

    TweenValueKind Kind() const override { return TweenValueKind::Vec3; }
    void Capture() override;
    void Apply(float progress, float eased) override;
    void SetFrom(const void* value) override;
    void SetSnapping(bool snapping) override { snapping_ = snapping; }

    // The extra height of the hops at progress t in [0, 1] for a hop height of 1.
    static float Arc(float t, int jumps);

private:
    void Write(Vec3 value);

    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.0f};
    Vec3 end_;
    float height_;
    int jumps_;
    bool hasFrom_ = false;
    bool snapping_ = false;
};

}  // namespace engine
