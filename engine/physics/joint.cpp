/*
 * Holds a joint's settings and keeps the constraint in the physics world in line with them. The
 * joint enters the world on activation and leaves it on deactivation; in between, each setter
 * stores its values and then calls Reconnect, which takes the joint out and adds it again. While
 * world_ is null the setters only store, so a joint can be set up before it is activated.
 */
#include "engine/physics/joint.h"

#include "engine/physics/internal/component_calls.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

VELKAR_ENUM(engine::JointKind,
            {{"Hinge", engine::JointKind::Hinge}, {"ConeTwist", engine::JointKind::ConeTwist}});

VELKAR_REFLECT(engine::Joint) {
    type.Field<&Joint::kind_>()
        .Field<&Joint::connectedBody_>()
        .Field<&Joint::anchor_>()
        .Field<&Joint::axis_>()
        .Field<&Joint::lowerLimit_>()
        .Field<&Joint::upperLimit_>()
        .Field<&Joint::swingSpan1_>()
        .Field<&Joint::swingSpan2_>()
        .Field<&Joint::twistSpan_>()
        .Field<&Joint::enableCollision_>();
}

Joint::~Joint() = default;

void Joint::SetConnectedBody(RigidBody* body) {
    connectedBody_ = Ref<RigidBody>(body);
    Reconnect();
}

void Joint::SetKind(JointKind kind) {
    kind_ = kind;
    Reconnect();
}

void Joint::SetAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    Reconnect();
}

void Joint::SetAxis(const Vec3& axis) {
    axis_ = axis;
    Reconnect();
}

void Joint::SetHingeLimits(float lower, float upper) {
    lowerLimit_ = lower;
    upperLimit_ = upper;
    Reconnect();
}

void Joint::SetConeLimits(float swingSpan1, float swingSpan2, float twistSpan) {
    swingSpan1_ = swingSpan1;
    swingSpan2_ = swingSpan2;
    twistSpan_ = twistSpan;
    Reconnect();
}

void Joint::Reconnect() {
    // The world is copied to a local first, so that Add gets the same pointer even if Remove
    // changes world_.
    PhysicsWorld* world = world_;
    if (!world) return;
    PhysicsWorld::ComponentCalls::Remove(*world, *this);
    PhysicsWorld::ComponentCalls::Add(*world, *this);
}

bool Joint::IsConnected() const {
    // world_ alone is not enough: a registered joint may still have no constraint.
    return world_ && PhysicsWorld::ComponentCalls::IsConnected(*this);
}

void Joint::OnActivated() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::ComponentCalls::Add(*world, *this);
}

void Joint::OnDeactivated() {
    if (world_) PhysicsWorld::ComponentCalls::Remove(*world_, *this);
}

}  // namespace engine
