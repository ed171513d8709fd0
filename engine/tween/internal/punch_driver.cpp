/*
 * Swings a vector around its start along a damped sine: Capture or SetFrom supplies the start,
 * Apply scales punch_ by Curve of the eased time, and Write rounds when snapping is on.
 */
#include "engine/tween/internal/punch_driver.h"

#include <algorithm>
#include <cmath>

namespace engine {

PunchDriver::PunchDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                         int vibrato, float elasticity)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      punch_(punch),
      vibrato_(std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchDriver::Capture() {
    // Keeps a start given through SetFrom instead of reading over it.
    if (!hasFrom_ && getter_) start_ = getter_();
}

float PunchDriver::Curve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float oscillations = static_cast<float>(std::max(1, vibrato));
    // With vibrato 10 the sine first peaks at t = 0.025, a quarter of its 0.1 period.
    const float firstPeak = 0.25f / oscillations;
    float swing = std::sin(2.0f * 3.14159265358979323846f * oscillations * t);
    // Scales backward swings only: elasticity 0 stops them at the start, 1 leaves them full.
    if (swing < 0.0f) swing *= std::clamp(elasticity, 0.0f, 1.0f);
    // Full strength up to the first peak, then shrinking linearly to nothing at the end.
    const float envelope = t <= firstPeak ? 1.0f : (1.0f - t) / (1.0f - firstPeak);
    return swing * envelope;
}

void PunchDriver::Apply(float progress, float eased) {
    if (progress >= 1.0f) {
        Write(start_);
        return;
    }
    Write(start_ + punch_ * Curve(eased, vibrato_, elasticity_));
}

void PunchDriver::SetFrom(const void* value) {
    start_ = *static_cast<const Vec3*>(value);
    hasFrom_ = true;
    Write(start_);
}

void PunchDriver::Write(Vec3 value) {
    if (setter_) setter_(snapping_ ? glm::round(value) : value);
}

}  // namespace engine
