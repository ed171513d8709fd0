/*
 * Converts between Euler angles, quaternions and matrices; QuatToEuler takes apart the same yaw *
 * pitch * roll product that EulerToQuat builds, so the two must change together.
 */
#include "engine/core/math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quat EulerToQuat(const Vec3& degrees) {
    Quat yaw = glm::angleAxis(glm::radians(degrees.y), kUp);
    Quat pitch = glm::angleAxis(glm::radians(degrees.x), kRight);
    Quat roll = glm::angleAxis(glm::radians(degrees.z), kForward);
    return yaw * pitch * roll;
}

// Pitch comes from asin and so stays within 90 degrees of level: (100, 0, 0) comes back as (80,
// 180, 180), the same rotation in other angles.
Vec3 QuatToEuler(const Quat& q) {
    // Inverse of yaw * pitch * roll: read the angles back from the rotated basis.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]: forward is column 2, up is column 1, right is column 0.
    float sinPitch = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sinPitch = std::fmax(-1.0f, std::fmin(1.0f, sinPitch));
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to
        // stay in range.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With up parallel to f the cross product vanishes; kForward then stands in for up, and kRight
    // serves when f lies along kForward too.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(kForward, f);
    if (glm::dot(r, r) < 1e-12f) r = kRight;
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies scale before rotation, as translation * rotation * scale would.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace engine
