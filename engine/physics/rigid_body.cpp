/*
 * Keeps a body's settings and passes changes and motion requests on to the physics world.
 * Activation adds the body to the running world and deactivation removes it. While world_ is null,
 * settings are still stored, but impulses and velocities are dropped and the velocity getters
 * return zero.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/internal/component_calls.h"
#include "engine/physics/physics_world.h"

namespace engine {

VELKAR_REFLECT(engine::RigidBody) {
    // The class has no setters for drag_ and angularDrag_; reflection is what exposes them for
    // writing.
    type.Field<&RigidBody::mass_>()
        .Field<&RigidBody::isKinematic_>()
        .Field<&RigidBody::useGravity_>()
        .Field<&RigidBody::drag_>()
        .Field<&RigidBody::angularDrag_>();
}

RigidBody::~RigidBody() = default;

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    // Stored before the call, so the world finds the field already at its new value while it
    // switches the body.
    isKinematic_ = kinematic;
    if (world_) PhysicsWorld::ComponentCalls::SetKinematic(*world_, *this, kinematic);
}

void RigidBody::SetMass(float kilograms) {
    mass_ = kilograms;
    if (world_) PhysicsWorld::ComponentCalls::RefreshBody(*world_, *this);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (world_) PhysicsWorld::ComponentCalls::RefreshBody(*world_, *this);
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    if (world_) PhysicsWorld::ComponentCalls::AddImpulse(*this, impulse);
}

Vec3 RigidBody::Velocity() const {
    return world_ ? PhysicsWorld::ComponentCalls::Velocity(*this) : Vec3(0.0f);
}

void RigidBody::SetVelocity(const Vec3& metresPerSecond) {
    if (world_) PhysicsWorld::ComponentCalls::SetVelocity(*this, metresPerSecond);
}

Vec3 RigidBody::AngularVelocity() const {
    return world_ ? PhysicsWorld::ComponentCalls::AngularVelocity(*this) : Vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (world_) PhysicsWorld::ComponentCalls::SetAngularVelocity(*this, radiansPerSecond);
}

void RigidBody::OnActivated() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::ComponentCalls::Add(*world, *this);
}

void RigidBody::OnDeactivated() {
    if (world_) PhysicsWorld::ComponentCalls::Remove(*world_, *this);
}

}  // namespace engine
