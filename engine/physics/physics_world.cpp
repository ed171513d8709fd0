/*
 * Runs the Bullet simulation for the engine: it builds the world from the settings, advances it
 * step by step and keeps the rules on which layers meet. A module factory registered at static
 * initialization makes the world. The state the methods share sits in Impl, where proxies stand
 * for the components. PhysicsStep depends on its order: pending joints and poses first, then the
 * simulation, then write-back and contact dispatch.
 */
#include "engine/physics/physics_world.h"
#include "engine/core/misuse.h"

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
    // Bit b of masks[a] says whether layers a and b meet, so setting all bits lets every layer
    // meet every layer.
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
    // Joints go first, because a constraint refers to the bodies it ties and must leave Bullet
    // before they do.
    for (auto& joint : joints) {
        if (joint->constraint) world.removeConstraint(joint->constraint.get());
        // The component is followed only while ref is set. Clearing world_ turns its later
        // OnDeactivated into a no-op.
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
    colliders.ForEach([this](ColliderProxy& collider) {
        if (collider.standalone) DestroyBroadphaseProxy(collider);
        if (collider.moved) collider.Owner().RemovePoseListener(collider);
        collider.collider->world_ = nullptr;
        collider.collider->proxy_ = nullptr;
    });
}

// --- PhysicsWorld

namespace {
const bool kRegistered = RegisterModule(200, [](Engine&) -> std::unique_ptr<EngineModule> {
    PhysicsSettings settings;
    try {
        Resources::LoadRecord("PhysicsSettings", settings);
    } catch (const ContentError& error) {
        log::Error("{}; the physics keeps its default settings", error.what());
        // The failed load may already have written some fields, so all of them go back to their
        // defaults together.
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
        // A pair of the wrong length gets -1 without being indexed, and ends in the same error as
        // an unknown name.
        int a = pair.size() == 2 ? LayerIndex(pair[0]) : -1;
        int b = pair.size() == 2 ? LayerIndex(pair[1]) : -1;
        if (a < 0 || b < 0) {
            log::Error("PhysicsSettings: ignoredLayerPairs[{}] is not a pair of known layers", i);
            continue;
        }
        SetLayersCollide(a, b, false);
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::CurrentModule<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float step) {
    if (step <= 0.0f) return;
    impl_->ConnectPending(true);
    impl_->SyncPoses();
    impl_->current.clear();
    // After the poses: a volume rebuilt for a new scale joins again, at this step.
    impl_->JoinBroadphase();
    // Before the world steps, so that a volume a dynamic body comes near is in its broadphase.
    impl_->MeetResting();
    // With zero substeps allowed, Bullet advances by exactly step in one go instead of splitting
    // or interpolating it.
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
    // Bullet bodies carry their own gravity, so those already in the world get the new value here;
    // the loop passes over kinematic bodies and those with useGravity_ off.
    for (BodyProxy* proxy : impl_->bodyList) {
        if (proxy->dynamic && proxy->component->useGravity_) proxy->body->setGravity(ToBt(gravity));
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    VELKAR_MISUSE_IF_V(!IsLayer(a) || !IsLayer(b), false,
                       "PhysicsWorld::LayersCollide: layers {} and {} are not both within 0 to {}", a, b,
                       kLayerCount - 1);
    return (impl_->masks[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    VELKAR_MISUSE_IF(!IsLayer(a) || !IsLayer(b),
                     "PhysicsWorld::SetLayersCollide: layers {} and {} are not both within 0 to {}", a, b,
                     kLayerCount - 1);
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Both masks change together to keep the table symmetric: for layers 3 and 0, masks[3]
        // gets bit 0 and masks[0] gets bit 3.
        impl_->masks[a] |= 1u << b;
        impl_->masks[b] |= 1u << a;
    } else {
        impl_->masks[a] &= ~(1u << b);
        impl_->masks[b] &= ~(1u << a);
    }
    impl_->ReaddAll();
}

// Names win over numbers, so a layer named "3" is found at its own index. Otherwise the whole text
// must be a number from 0 to 31: "7" gives 7, while "7a" and "32" give -1.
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

}  // namespace engine
