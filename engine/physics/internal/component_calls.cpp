// The physics components' calls into their world: each collider, rigid body and joint enters
// the world while it is active, with its proxy, and leaves it when it goes.
#include "engine/physics/internal/component_calls.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::FromBt;
using physics_detail::JointProxy;
using physics_detail::ToBt;

// --- colliders

void PhysicsWorld::ComponentCalls::Add(PhysicsWorld& world, Collider& collider) {
    // Set even if the shape fails to build below: such a collider has a world but no proxy, a
    // state from which Rebuild can try again.
    collider.world_ = &world;
    if (collider.proxy_) return;
    ColliderProxy& proxy = world.impl_->colliders.Add();
    proxy.collider = &collider;
    // A failed build still uses up its number, so ids can have gaps but keep the order of arrival.
    proxy.id = world.impl_->nextId++;
    // On failure the record goes back before `proxy_` is set, so the collider never points at a
    // removed proxy.
    if (!world.impl_->BuildShape(proxy)) {
        world.impl_->colliders.Remove(proxy);
        return;
    }
    collider.proxy_ = &proxy;
    world.impl_->Attach(proxy);
}

// The world pointer is cleared before the proxy check, so a collider whose volume could not be
// built lets go of its world too.
void PhysicsWorld::ComponentCalls::Remove(PhysicsWorld& world, Collider& collider) {
    collider.world_ = nullptr;
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    world.impl_->Detach(*proxy);
    world.impl_->Forget(*proxy);
}

void PhysicsWorld::ComponentCalls::Rebuild(PhysicsWorld& world, Collider& collider) {
    // Without a proxy the collider is either inactive or had no valid volume; in the second case
    // its changed description may now build, so Add gets another try.
    if (!collider.proxy_) {
        if (collider.IsActiveAndEnabled()) Add(world, collider);
        return;
    }
    world.impl_->Rebuild(collider);
}

// --- bodies

void PhysicsWorld::ComponentCalls::Add(PhysicsWorld& world, RigidBody& body) {
    body.world_ = &world;
    if (body.proxy_) return;
    Object& object = body.GetObject();
    // A further RigidBody on the object keeps its `world_` but gets no proxy, so the motion calls
    // below do nothing for it or return zero.
    if (object.GetComponent<RigidBody>() != &body) {
        log::Error("'{}' has more than one RigidBody; only the first one moves it", object.Path());
        return;
    }
    auto proxy = std::make_unique<BodyProxy>();
    proxy->component = &body;
    proxy->ref = Ref<RigidBody>(&body);
    proxy->object = &object;
    proxy->dynamic = !body.isKinematic_;
    proxy->compound = std::make_unique<btCompoundShape>();
    // Mass 0 and no motion state: the pose is set on the body directly, here and in SyncPoses, and
    // WriteBack reads it from there.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, proxy->compound.get());
    proxy->body = std::make_unique<btRigidBody>(info);
    btTransform pose = physics_detail::ObjectPose(object);
    proxy->body->setWorldTransform(pose);
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->setUserPointer(proxy.get());
    proxy->body->setUserIndex(physics_detail::kBodyTag);
    // SyncPoses skips a queued body whose version equals this one, so the pose just set is not
    // applied twice.
    proxy->poseVersion = object.PoseVersion();
    proxy->moved = &world.impl_->movedBodies;
    object.AddPoseListener(*proxy);
    // Taken before the unique_ptr moves into the map; the proxy itself stays where it is, so the
    // listener, the user pointer and `proxy_` remain valid.
    BodyProxy& added = *proxy;
    body.proxy_ = &added;
    world.impl_->bodyList.Add(added);
    world.impl_->bodies.emplace(&body, std::move(proxy));
    // The solid colliders already in the world become the body's shape.
    for (Collider* collider : object.GetComponents<Collider>()) {
        ColliderProxy* member = collider->proxy_;
        // Triggers and mesh colliders stay standalone even on an object with a body.
        if (!member || !Impl::JoinsBody(*member)) continue;
        world.impl_->DetachStandalone(*member);
        member->body = &added;
        added.members.push_back(member);
    }
    world.impl_->RebuildBody(added);
    // Joints may have been waiting for this body. They are tried quietly, since others may still
    // be waiting for bodies yet to come.
    world.impl_->ConnectPending(false);
}

void PhysicsWorld::ComponentCalls::Remove(PhysicsWorld& world, RigidBody& body) {
    body.world_ = nullptr;
    BodyProxy* proxy = body.proxy_;
    if (!proxy) return;
    // The listener goes before the queue entry: a pose change in between would queue a proxy that
    // is about to be destroyed.
    proxy->object->RemovePoseListener(*proxy);
    world.impl_->movedBodies.Remove(*proxy);
    // Constraints refer to the Bullet body, so they go before it does. The joints keep their
    // proxies and their frames, and can connect again later.
    world.impl_->DisconnectJointsOf(*proxy);
    world.impl_->RemoveFromWorld(*proxy);
    std::vector<ColliderProxy*> members;
    members.swap(proxy->members);
    proxy->body->setCollisionShape(nullptr);
    // The colliders outlive the body: each goes on as a standalone volume.
    for (ColliderProxy* member : members) {
        member->body = nullptr;
        world.impl_->AttachStandalone(*member);
    }
    world.impl_->bodyList.Remove(*proxy);
    body.proxy_ = nullptr;
    // Destroys the proxy, so it comes after every use of it.
    world.impl_->bodies.erase(&body);
}

void PhysicsWorld::ComponentCalls::SetKinematic(PhysicsWorld& world, RigidBody& body, bool kinematic) {
    BodyProxy* proxy = body.proxy_;
    // `dynamic` is the opposite of `kinematic`: asking for kinematic (true) on a body with
    // `dynamic` false compares false with false and returns.
    if (!proxy || proxy->dynamic == !kinematic) return;
    // Bullet sorts a body as static or not when it is added, so the kind changes while the body is
    // out of the world.
    world.impl_->RemoveFromWorld(*proxy);
    proxy->dynamic = !kinematic;
    // The pose stays where the object stands now; the body starts at rest.
    btTransform pose = physics_detail::ObjectPose(*proxy->object);
    proxy->body->setWorldTransform(pose);
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy->body->clearForces();
    proxy->poseVersion = proxy->object->PoseVersion();
    world.impl_->ApplyMassProperties(*proxy);
    world.impl_->AddToWorld(*proxy);
}

void PhysicsWorld::ComponentCalls::RefreshBody(PhysicsWorld& world, RigidBody& body) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy) return;
    world.impl_->RemoveFromWorld(*proxy);
    world.impl_->ApplyMassProperties(*proxy);
    world.impl_->AddToWorld(*proxy);
}

// Acts through the centre of mass, so it adds no spin: an impulse of 6 on a body of mass 2 changes
// its velocity by 3. Ignored for kinematic bodies and those without a proxy.
void PhysicsWorld::ComponentCalls::AddImpulse(RigidBody& body, const Vec3& impulse) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy || !proxy->dynamic) return;
    proxy->body->applyCentralImpulse(ToBt(impulse));
}

Vec3 PhysicsWorld::ComponentCalls::Velocity(const RigidBody& body) {
    return body.proxy_ ? FromBt(body.proxy_->body->getLinearVelocity()) : Vec3(0.0f);
}

// Without a dynamic proxy the value is dropped, not kept for when the body enters the world.
void PhysicsWorld::ComponentCalls::SetVelocity(RigidBody& body, const Vec3& velocity) {
    if (body.proxy_ && body.proxy_->dynamic) body.proxy_->body->setLinearVelocity(ToBt(velocity));
}

Vec3 PhysicsWorld::ComponentCalls::AngularVelocity(const RigidBody& body) {
    return body.proxy_ ? FromBt(body.proxy_->body->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::ComponentCalls::SetAngularVelocity(RigidBody& body, const Vec3& velocity) {
    if (body.proxy_ && body.proxy_->dynamic) body.proxy_->body->setAngularVelocity(ToBt(velocity));
}

// --- joints

void PhysicsWorld::ComponentCalls::Add(PhysicsWorld& world, Joint& joint) {
    joint.world_ = &world;
    if (joint.proxy_) return;
    auto proxy = std::make_unique<JointProxy>();
    proxy->component = &joint;
    proxy->ref = Ref<Joint>(&joint);
    JointProxy& added = *proxy;
    joint.proxy_ = &added;
    world.impl_->joints.push_back(std::move(proxy));
    // Connects at once if the bodies are there; otherwise the joint stays in the list,
    // unconnected, for ConnectPending to retry.
    world.impl_->TryConnect(added, false);
}

void PhysicsWorld::ComponentCalls::Remove(PhysicsWorld& world, Joint& joint) {
    joint.world_ = nullptr;
    JointProxy* proxy = joint.proxy_;
    if (!proxy) return;
    // Must precede the erase: it takes the constraint out of Bullet's world and lowers
    // `connectedJoints`, which ConnectPending compares with the list's size to see whether any
    // joint still waits.
    world.impl_->Disconnect(*proxy);
    joint.proxy_ = nullptr;
    // Erasing keeps the remaining joints in the order they joined.
    std::erase_if(world.impl_->joints,
                  [proxy](const std::unique_ptr<JointProxy>& held) { return held.get() == proxy; });
}

// False also for a joint that is in the world but still waits for a body.
bool PhysicsWorld::ComponentCalls::IsConnected(const Joint& joint) {
    return joint.proxy_ && joint.proxy_->constraint != nullptr;
}

}  // namespace engine
