/*
 * Blends a position from its start to end_, easing X and Z but running Y on raw progress; Capture
 * or SetFrom supplies the start that Apply blends from.
 */
#include "engine/tween/internal/jump_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

JumpDriver::JumpDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float height,
                       int jumps)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end),
      height_(height),
      jumps_(std::max(1, jumps)) {}

void JumpDriver::Capture() {
    if (!hasFrom_ && getter_) start_ = getter_();
}

float JumpDriver::Arc(float t, int jumps) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float at = t * static_cast<float>(std::max(1, jumps));
    const float within = at - std::floor(at);
    // Two jumps at t = 0.25 give within = 0.5, so the arc peaks at 1.
    return 4.0f * within * (1.0f - within);
}

void JumpDriver::Apply(float progress, float eased) {
    // Progress decides, not eased, so the last write is end_ itself even when the curve ends
    // elsewhere, as an even flash count does.
    if (progress >= 1.0f) {
        Write(end_);
        return;
    }
    const float keep = 1.0f - eased;
    Vec3 at{start_.x * keep + end_.x * eased, 0.0f, start_.z * keep + end_.z * eased};
    at.y = start_.y * (1.0f - progress) + end_.y * progress + height_ * Arc(progress, jumps_);
    Write(at);
}

void JumpDriver::SetFrom(const void* value) {
    start_ = *static_cast<const Vec3*>(value);
    hasFrom_ = true;
    Write(start_);
}

void JumpDriver::Write(Vec3 value) {
    if (setter_) setter_(snapping_ ? glm::round(value) : value);
}

}  // namespace engine
