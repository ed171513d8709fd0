// engine::RigidBody: a physics body on an object; its shape is the solid convex colliders of
// the same object.
// - Kinematic (`isKinematic`): the object's transform drives the body; it pushes dynamic
//   bodies and is not moved by anything.
// - Dynamic: gravity (`useGravity`), impulses and contacts move it, and after each physics
//   step the body writes its object's world position and rotation. Moving the object from
//   code teleports the body.
// - Switching between the two keeps the pose; a body switched to dynamic starts at rest.
// The body's centre of mass is its object's origin.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyProxy;
}

class RigidBody final : public Component {
    VELKAR_REFLECTED(RigidBody);

public:
    ~RigidBody() override;

    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float Drag() const { return drag_; }
    float AngularDrag() const { return angularDrag_; }

    // An instantaneous impulse (N·s) in world space at the centre of mass: the velocity
    // changes by impulse / mass. Kinematic bodies ignore it.
    void AddImpulse(const Vec3& impulse);
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& metresPerSecond);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    bool IsInWorld() const { return proxy_ != nullptr; }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;          // linear damping, 0 to 1
    float angularDrag_ = 0.05f;  // angular damping, 0 to 1
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace engine
