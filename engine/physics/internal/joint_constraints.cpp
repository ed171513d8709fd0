// Joints in the world: a Bullet constraint made once the joint's own body (and the connected
// one, if any) are in the world, with its frames fixed the first time.
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ToBt;

namespace {

// A rotation taking `from` onto the unit vector `to`, also when they point apart.
btQuaternion Arc(const btVector3& from, const btVector3& to) {
    if (from.dot(to) < -0.9999f) {
        btVector3 side = std::fabs(from.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        return btQuaternion(from.cross(side).normalized(), SIMD_PI);
    }
    return shortestArcQuat(from, to);
}

}  // namespace

void PhysicsWorld::Impl::Disconnect(JointProxy& joint) {
    if (!joint.constraint) return;
    world.removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = nullptr;
    joint.b = nullptr;
    --connectedJoints;
}

void PhysicsWorld::Impl::DisconnectJointsOf(BodyProxy& body) {
    for (auto& joint : joints) {
        if (joint->a == &body || joint->b == &body) Disconnect(*joint);
    }
}

// `report`: say once why the joint cannot be made yet (at a step, when every body had its chance).
void PhysicsWorld::Impl::TryConnect(JointProxy& joint, bool report) {
    if (joint.constraint || !joint.ref) return;
    Joint& component = *joint.component;
    if (!component.IsActiveAndEnabled()) return;
    BodyProxy* a = BodyOn(component.GetObject());
    if (!a) {
        if (report && !joint.warned) {
            log::Warning("Joint on '{}' waits for a rigid body on its own object",
                         component.GetObject().Path());
            joint.warned = true;
        }
        return;
    }
    BodyProxy* b = nullptr;
    if (RigidBody* connected = component.connectedBody_.Get()) {
        b = connected->proxy_;
        if (!b) return;  // joins when that body enters the world
        if (b == a) {
            if (!joint.warned) {
                log::Error("Joint on '{}' is connected to its own body", component.GetObject().Path());
                joint.warned = true;
            }
            return;
        }
    }
    const bool hinge = component.kind_ == JointKind::Hinge;
    if (!joint.framesKnown) {
        const Object& object = component.GetObject();
        btVector3 pivot = ToBt(object.TransformPoint(component.anchor_));
        Vec3 axis = object.TransformDirection(component.axis_);
        btVector3 along = glm::length(axis) > 1e-6f ? ToBt(glm::normalize(axis)) : btVector3(1, 0, 0);
        // Bullet turns hinges about their frame's Z and twists cone-twists about its X.
        btVector3 frameAxis = hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0);
        btTransform frame(Arc(frameAxis, along), pivot);
        joint.frameA = a->body->getWorldTransform().inverse() * frame;
        joint.frameB = b ? b->body->getWorldTransform().inverse() * frame : frame;
        joint.framesKnown = true;
    }
    // A joint to the world holds against Bullet's shared fixed body: frame B is then a world
    // frame (the one-body constructors would pin some kinds to the world origin).
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    std::unique_ptr<btTypedConstraint> constraint;
    if (hinge) {
        auto made = std::make_unique<btHingeConstraint>(*a->body, other, joint.frameA, joint.frameB);
        made->setLimit(glm::radians(component.lowerLimit_), glm::radians(component.upperLimit_));
        constraint = std::move(made);
    } else {
        auto made = std::make_unique<btConeTwistConstraint>(*a->body, other, joint.frameA, joint.frameB);
        made->setLimit(glm::radians(component.swingSpan1_), glm::radians(component.swingSpan2_),
                       glm::radians(component.twistSpan_));
        constraint = std::move(made);
    }
    world.addConstraint(constraint.get(), !component.enableCollision_);
    joint.constraint = std::move(constraint);
    joint.a = a;
    joint.b = b;
    ++connectedJoints;
}

void PhysicsWorld::Impl::ConnectPending(bool report) {
    if (connectedJoints == static_cast<int>(joints.size())) return;
    for (auto& joint : joints)
        TryConnect(*joint, report);
}

}  // namespace engine
