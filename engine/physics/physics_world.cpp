#include "engine/physics/physics_world.h"

#include <charconv>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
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

// --- the world's Bullet objects

PhysicsWorld::Impl::Impl() {
    for (std::uint32_t& mask : masks)
        mask = ~0u;
    pairCache.setOverlapFilterCallback(&pairFilter);
    broadphase.m_dupdates = 5;
    // Bullet's default re-sorts 1% of the resting tree at every step for a hundred steps after
    // any volume comes to rest, a cost that grows with the level; the tree is built balanced
    // (volumes join interleaved, see JoinBroadphase), so one pass a step keeps it so.
    broadphase.m_fupdates = 0;
}

// Components that outlive the world forget it, so they never call into a world that is gone.
PhysicsWorld::Impl::~Impl() {
    for (auto& [component, joint] : joints) {
        if (joint->constraint) world.removeConstraint(joint->constraint.get());
        if (joint->ref) {
            joint->component->world_ = nullptr;
            joint->component->proxy_ = nullptr;
        }
    }
    for (auto& [component, body] : bodies) {
        if (body->inWorld) world.removeRigidBody(body->body.get());
        if (body->ref) {
            body->object->RemovePoseListener(*body);
            body->component->world_ = nullptr;
            body->component->proxy_ = nullptr;
        }
    }
    for (auto& [component, collider] : colliders) {
        if (collider->standalone) DestroyBroadphaseProxy(*collider);
        if (collider->ref) {
            if (collider->standalone) collider->object->RemovePoseListener(*collider);
            collider->collider->world_ = nullptr;
            collider->collider->proxy_ = nullptr;
        }
    }
}

// --- PhysicsWorld

namespace {
const bool kRegistered = RegisterModule(200, [](Engine&) -> std::unique_ptr<EngineModule> {
    PhysicsSettings settings;
    try {
        Resources::LoadRecord("PhysicsSettings", settings);
    } catch (const ContentError& error) {
        log::Error("{}; the physics keeps its default settings", error.what());
        settings = PhysicsSettings{};
    }
    return std::make_unique<PhysicsWorld>(settings);
});
}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>()) {
    (void)kRegistered;
    impl_->layerNames = settings.layerNames;
    impl_->world.setGravity(ToBt(settings.gravity));
    for (std::size_t i = 0; i < settings.ignoredLayerPairs.size(); ++i) {
        const std::vector<std::string>& pair = settings.ignoredLayerPairs[i];
        int a = pair.size() == 2 ? LayerIndex(pair[0]) : -1;
        int b = pair.size() == 2 ? LayerIndex(pair[1]) : -1;
        if (a < 0 || b < 0) {
            log::Error("PhysicsSettings: ignoredLayerPairs[{}] is not a pair of known layers", i);
            continue;
        }
        SetLayersCollide(a, b, false);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::CurrentModule<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float step) {
    if (step <= 0.0f) return;
    impl_->ConnectPending(true);
    impl_->SyncPoses();
    // After the poses: a volume rebuilt for a new scale joins again, at this step.
    impl_->JoinBroadphase();
    impl_->current.clear();
    impl_->world.stepSimulation(step, 0);
    impl_->WriteBack();
    impl_->DispatchContacts();
    ++impl_->step;
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (BodyProxy* proxy : impl_->bodyList) {
        if (proxy->dynamic && proxy->component->useGravity_) proxy->body->setGravity(ToBt(gravity));
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (impl_->masks[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        log::Error("PhysicsWorld: layers {} and {} are not both within 0 to 31", a, b);
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        impl_->masks[a] |= 1u << b;
        impl_->masks[b] |= 1u << a;
    } else {
        impl_->masks[a] &= ~(1u << b);
        impl_->masks[b] &= ~(1u << a);
    }
    impl_->ReaddAll();
}

int PhysicsWorld::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < impl_->layerNames.size() && i < kLayerCount; ++i) {
        if (impl_->layerNames[i] == name) return static_cast<int>(i);
    }
    int number = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 0 || number >= kLayerCount)
        return -1;
    return number;
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::JointCount() const {
    return impl_->connectedJoints;
}
int PhysicsWorld::ContactCount() const {
    return static_cast<int>(impl_->contacts.size());
}

// --- colliders

void PhysicsWorld::Add(Collider& collider) {
    collider.world_ = this;
    if (collider.proxy_) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->ref = Ref<Collider>(&collider);
    proxy->object = &collider.GetObject();
    proxy->id = impl_->nextId++;
    if (!impl_->BuildShape(*proxy)) return;
    ColliderProxy& added = *proxy;
    collider.proxy_ = &added;
    impl_->byId[added.id] = &added;
    impl_->colliders.emplace(&collider, std::move(proxy));
    impl_->Attach(added);
}

void PhysicsWorld::Remove(Collider& collider) {
    collider.world_ = nullptr;
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    impl_->Detach(*proxy);
    impl_->Forget(*proxy);
}

void PhysicsWorld::Rebuild(Collider& collider) {
    if (!collider.proxy_) {
        if (collider.IsActiveAndEnabled()) Add(collider);
        return;
    }
    impl_->Rebuild(collider);
}

// --- bodies

void PhysicsWorld::Add(RigidBody& body) {
    body.world_ = this;
    if (body.proxy_) return;
    Object& object = body.GetObject();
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
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, proxy->compound.get());
    proxy->body = std::make_unique<btRigidBody>(info);
    btTransform pose = physics_detail::ObjectPose(object);
    proxy->body->setWorldTransform(pose);
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->setUserPointer(proxy.get());
    proxy->body->setUserIndex(physics_detail::kBodyTag);
    proxy->poseVersion = object.PoseVersion();
    proxy->moved = &impl_->movedBodies;
    object.AddPoseListener(*proxy);
    BodyProxy& added = *proxy;
    body.proxy_ = &added;
    impl_->bodyList.Add(added);
    impl_->bodies.emplace(&body, std::move(proxy));
    // The solid colliders already in the world become the body's shape.
    for (Collider* collider : object.GetComponents<Collider>()) {
        ColliderProxy* member = collider->proxy_;
        if (!member || !Impl::JoinsBody(*member)) continue;
        impl_->DetachStandalone(*member);
        member->body = &added;
        added.members.push_back(member);
    }
    impl_->RebuildBody(added);
    impl_->ConnectPending(false);
}

void PhysicsWorld::Remove(RigidBody& body) {
    body.world_ = nullptr;
    BodyProxy* proxy = body.proxy_;
    if (!proxy) return;
    proxy->object->RemovePoseListener(*proxy);
    impl_->movedBodies.Remove(*proxy);
    impl_->DisconnectJointsOf(*proxy);
    impl_->RemoveFromWorld(*proxy);
    std::vector<ColliderProxy*> members;
    members.swap(proxy->members);
    proxy->body->setCollisionShape(nullptr);
    for (ColliderProxy* member : members) {
        member->body = nullptr;
        impl_->AttachStandalone(*member);
    }
    impl_->bodyList.Remove(*proxy);
    body.proxy_ = nullptr;
    impl_->bodies.erase(&body);
}

void PhysicsWorld::SetKinematic(RigidBody& body, bool kinematic) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy || proxy->dynamic == !kinematic) return;
    impl_->RemoveFromWorld(*proxy);
    proxy->dynamic = !kinematic;
    // The pose stays where the object stands now; the body starts at rest.
    btTransform pose = physics_detail::ObjectPose(*proxy->object);
    proxy->body->setWorldTransform(pose);
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy->body->clearForces();
    proxy->poseVersion = proxy->object->PoseVersion();
    impl_->ApplyMassProperties(*proxy);
    impl_->AddToWorld(*proxy);
}

void PhysicsWorld::RefreshBody(RigidBody& body) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy) return;
    impl_->RemoveFromWorld(*proxy);
    impl_->ApplyMassProperties(*proxy);
    impl_->AddToWorld(*proxy);
}

void PhysicsWorld::AddImpulse(RigidBody& body, const Vec3& impulse) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy || !proxy->dynamic) return;
    proxy->body->applyCentralImpulse(ToBt(impulse));
}

Vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
    return body.proxy_ ? FromBt(body.proxy_->body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetVelocity(RigidBody& body, const Vec3& velocity) {
    if (body.proxy_ && body.proxy_->dynamic) body.proxy_->body->setLinearVelocity(ToBt(velocity));
}

Vec3 PhysicsWorld::AngularVelocity(const RigidBody& body) const {
    return body.proxy_ ? FromBt(body.proxy_->body->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(RigidBody& body, const Vec3& velocity) {
    if (body.proxy_ && body.proxy_->dynamic) body.proxy_->body->setAngularVelocity(ToBt(velocity));
}

// --- joints

void PhysicsWorld::Add(Joint& joint) {
    joint.world_ = this;
    if (joint.proxy_) return;
    auto proxy = std::make_unique<JointProxy>();
    proxy->component = &joint;
    proxy->ref = Ref<Joint>(&joint);
    JointProxy& added = *proxy;
    joint.proxy_ = &added;
    impl_->joints.emplace(&joint, std::move(proxy));
    impl_->TryConnect(added, false);
}

void PhysicsWorld::Remove(Joint& joint) {
    joint.world_ = nullptr;
    JointProxy* proxy = joint.proxy_;
    if (!proxy) return;
    impl_->Disconnect(*proxy);
    joint.proxy_ = nullptr;
    impl_->joints.erase(&joint);
}

bool PhysicsWorld::IsConnected(const Joint& joint) const {
    return joint.proxy_ && joint.proxy_->constraint != nullptr;
}

}  // namespace engine
