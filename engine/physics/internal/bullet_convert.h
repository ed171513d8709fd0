// Conversions between the engine's maths types and Bullet's. Private to the physics world.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// An object's world pose without its scale (Bullet bodies carry no scale).
inline btTransform ObjectPose(const Object& object) {
    return btTransform(ToBt(object.Rotation()), ToBt(object.Position()));
}

}  // namespace engine::physics_detail
