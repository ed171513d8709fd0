#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_world.h"

namespace engine {

VELKAR_REFLECT(engine::RigidBody) {
    type.Field<&RigidBody::mass_>()
        .Field<&RigidBody::isKinematic_>()
        .Field<&RigidBody::useGravity_>()
        .Field<&RigidBody::drag_>()
        .Field<&RigidBody::angularDrag_>();
}

RigidBody::~RigidBody() = default;

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_) world_->SetKinematic(*this, kinematic);
}

void RigidBody::SetMass(float kilograms) {
    mass_ = kilograms;
    if (world_) world_->RefreshBody(*this);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (world_) world_->RefreshBody(*this);
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    if (world_) world_->AddImpulse(*this, impulse);
}

Vec3 RigidBody::Velocity() const {
    return world_ ? world_->Velocity(*this) : Vec3(0.0f);
}

void RigidBody::SetVelocity(const Vec3& metresPerSecond) {
    if (world_) world_->SetVelocity(*this, metresPerSecond);
}

Vec3 RigidBody::AngularVelocity() const {
    return world_ ? world_->AngularVelocity(*this) : Vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (world_) world_->SetAngularVelocity(*this, radiansPerSecond);
}

void RigidBody::OnActivated() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Add(*this);
}

void RigidBody::OnDeactivated() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
