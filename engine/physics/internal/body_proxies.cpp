// Rigid bodies in the world: a compound of the object's solid colliders, mass properties from
// the component, and the Bullet body in and out of the world.
#include <algorithm>

#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::ToBt;

void PhysicsWorld::Impl::ApplyMassProperties(BodyProxy& proxy) {
    btRigidBody& body = *proxy.body;
    RigidBody& component = *proxy.component;
    if (proxy.dynamic) {
        // Bullet reads mass 0 as a static body, so a dynamic one stays just above it.
        float mass = std::max(component.mass_, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (proxy.compound->getNumChildShapes() > 0) {
            proxy.compound->calculateLocalInertia(mass, inertia);
        } else {
            // With no child shapes there is no volume to compute inertia from. Zero would stop the
            // body from turning at all, so mass 2 gets 0.2 on each axis.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        }
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
    } else {
        // Zero mass makes the body immovable by forces; the velocities are cleared too, since
        // contacts would still see what was left of them.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // setMassProps changes only the local inertia; the world-space tensor has to be derived again
    // from it.
    body.updateInertiaTensor();
    body.setDamping(std::clamp(component.drag_, 0.0f, 1.0f), std::clamp(component.angularDrag_, 0.0f, 1.0f));
    if (component.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only keeps the world from assigning its gravity on adding the body; what the
        // body already holds must be cleared here.
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyProxy& proxy) {
    if (!proxy.inWorld) return;
    world.removeRigidBody(proxy.body.get());
    proxy.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(BodyProxy& proxy) {
    proxy.layer = proxy.members.empty() ? 0 : proxy.members.front()->layer;
    world.addRigidBody(proxy.body.get(), Group(proxy.layer), Mask(proxy.layer));
    proxy.inWorld = true;
}

// After the members changed: a new compound in member order, new mass properties.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& proxy) {
    // Bullet takes the layer's group and mask when a body is added, so the body leaves first and
    // AddToWorld enters it afresh.
    RemoveFromWorld(proxy);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(proxy.members.size()));
    for (ColliderProxy* member : proxy.members) {
        // The member shapes already contain the scale, but their offsets do not: centre (1, 0, 0)
        // at scale 2 lies at (2, 0, 0).
        Vec3 offset = member->collider->Center() * proxy.object->LossyScale();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), member->shape.get());
    }
    // The body switches to the new compound before the next line frees the old one.
    proxy.body->setCollisionShape(compound.get());
    proxy.compound = std::move(compound);
    proxy.builtScale = proxy.object->LossyScale();
    ApplyMassProperties(proxy);
    AddToWorld(proxy);
}

}  // namespace engine
