// PhysicsWorld::Impl: the physics world's Bullet objects and its bookkeeping of the components
// in it. Private to the physics world; each concept's behaviour lives in a file of its own:
//   physics_world.cpp       the world's life, settings, layers and the components' calls
//   collider_shapes.cpp     Bullet shapes from the colliders' descriptions
//   standalone_volumes.cpp  body-less volumes in the broadphase, joining and leaving it
//   resting_volumes.cpp     body-less volumes at rest in a tree of their own, and what meets them
//   body_proxies.cpp        rigid bodies: compound shapes, mass, in and out of the world
//   joint_constraints.cpp   joints made into constraints once their bodies are there
//   pose_sync.cpp           objects' poses into the world before a step, dynamic ones back
//   trigger_contacts.cpp    which pairs need a test, trigger overlaps, OnTriggerEnter
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/slot_array.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/adjacent_pair_cache.h"
#include "engine/physics/internal/bullet_convert.h"
#include "engine/physics/internal/bullet_memory.h"
#include "engine/physics/internal/collider_records.h"
#include "engine/physics/internal/moved_queue.h"
#include "engine/physics/internal/physics_proxies.h"
#include "engine/physics/physics_world.h"

namespace engine {

struct PhysicsWorld::Impl {
    using ColliderProxy = physics_detail::ColliderProxy;
    using BodyProxy = physics_detail::BodyProxy;
    using JointProxy = physics_detail::JointProxy;

    // Pairs with a trigger volume skip Bullet's contact generation: they only need to know
    // whether they overlap, which the step records in `current`.
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* configuration, Impl* owner)
            : btCollisionDispatcher(configuration), impl(owner) {
            setNearCallback(&NearCallback);
        }
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info);
        Impl* impl;
    };

    // Two solid volumes without a rigid body never need a pair: nothing would push either.
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // The first member: Bullet's allocations are exact before any of its objects below is
    // made (see bullet_memory.h).
    struct ExactAllocations {
        ExactAllocations() { physics_detail::UseExactBulletAllocations(); }
    } exactAllocations;
    // Bullet writes its contact pools whole when the world is made: at its defaults (4,096
    // contact manifolds of 880 bytes and 4,096 pair algorithms of 192) that was 4.4 MB of fresh
    // pages, a fifth of the game's start-up. The game's levels, played through by the bot at its
    // best and at its worst, never hold one: triggers skip Bullet's contacts and ragdolls collide
    // with nothing. A few bodies resting on solid volumes fit these; past them Bullet takes each
    // further one from the heap (its dispatcher's default), so nothing changes but the cost.
    static btDefaultCollisionConstructionInfo ContactPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 32;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    btDefaultCollisionConfiguration configuration{ContactPools()};
    Dispatcher dispatcher{&configuration, this};
    PairFilter pairFilter;
    physics_detail::AdjacentPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btNodeStack proxyStack;  // reused by every new volume's search for its first pairs
    // Body-less convex volumes that never moved, triggers and solid ones apart, each leaf's
    // data its ColliderProxy (see resting_volumes.cpp). Not part of the broadphase: nothing
    // pairs two of them up front.
    btDbvt restingTriggers;
    btDbvt restingSolids;
    btDbvt walker;  // empty: lends its stack to the walks of two trees, whichever they are
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::uint32_t masks[kLayerCount];
    std::vector<std::string> layerNames;

    // Convex shapes in use by kind and size ({kind, size...}, compared bit for bit so that
    // any float orders); an entry outlives its shape until the next sweep.
    using ShapeKey = std::array<std::uint32_t, 4>;
    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> sharedShapes;
    std::size_t sharedShapesSwept = 0;

    std::unordered_map<const RigidBody*, std::unique_ptr<BodyProxy>> bodies;
    // In the order they joined: they enter Bullet's solver in this order, and the order of a
    // solver's constraints shapes what it works out (a ragdoll's fall), so it must not follow
    // where the joints happen to lie in memory.
    std::vector<std::unique_ptr<JointProxy>> joints;
    SlotArray<ColliderProxy, &ColliderProxy::standaloneSlot> standalone;  // in the broadphase
    // Standalone volumes that enter the broadphase or the resting tree at the next step (see
    // JoinBroadphase).
    SlotArray<ColliderProxy, &ColliderProxy::joiningSlot> joining;
    SlotArray<BodyProxy, &BodyProxy::slot> bodyList;
    physics_detail::MovedQueue<ColliderProxy> movedColliders;
    physics_detail::MovedQueue<BodyProxy> movedBodies;
    // The colliders in the world by their slots (a component finds its own through proxy_).
    physics_detail::ColliderRecords colliders;
    // Trigger contacts that lasted through the last step by their ContactKey, sorted.
    std::vector<std::uint64_t> contacts;
    std::vector<std::uint64_t> current;
    std::uint32_t nextId = 1;
    // The step running, or between steps the next one: a volume placed between steps counts
    // as moved at the next.
    std::uint64_t step = 1;
    int connectedJoints = 0;

    Impl();
    ~Impl();

    int Group(int layer) const { return static_cast<int>(1u << layer); }
    int Mask(int layer) const { return static_cast<int>(masks[layer]); }
    bool LayersMeet(int a, int b) const { return (masks[a] >> b) & 1u; }

    // --- shapes (collider_shapes.cpp)
    // False when the collider has no valid volume (it then stays out of the world).
    bool BuildShape(ColliderProxy& proxy);
    std::shared_ptr<btCollisionShape> SharedShape(int kind, Vec3 size,
                                                  const std::function<btCollisionShape*()>& make);
    bool BuildMesh(ColliderProxy& proxy, const Collider::Shape& shape, const Vec3& scale);

    // --- colliders (standalone_volumes.cpp)
    btTransform ColliderPose(const ColliderProxy& proxy) const {
        return btTransform(physics_detail::ToBt(proxy.Owner().Rotation()),
                           physics_detail::ToBt(proxy.Owner().TransformPoint(proxy.collider->Center())));
    }
    BodyProxy* BodyOn(const Object& object) const;
    // Solid convex volumes are part of their object's rigid body, if it has one.
    static bool JoinsBody(const ColliderProxy& proxy) { return !proxy.trigger && !proxy.mesh; }
    void RefreshBounds(ColliderProxy& proxy);
    void CreateBroadphaseProxy(ColliderProxy& proxy);
    void DestroyBroadphaseProxy(ColliderProxy& proxy);
    void EnterBroadphase(ColliderProxy& proxy);
    void QueueJoin(ColliderProxy& proxy);
    void JoinBroadphase();
    void AttachStandalone(ColliderProxy& proxy);
    void DetachStandalone(ColliderProxy& proxy);
    void Attach(ColliderProxy& proxy);
    void Detach(ColliderProxy& proxy);
    void Forget(ColliderProxy& proxy);
    void Rebuild(Collider& collider);
    // After a change of the layers' masks: every volume and body enters again with its new ones.
    void ReaddAll();

    // --- resting volumes (resting_volumes.cpp)
    // A volume that entered the broadphase with an object of its own stays there.
    static bool Rests(const ColliderProxy& proxy) { return !proxy.mesh && !proxy.moves && !proxy.standalone; }
    // Its tree while it rests (`trigger` changes only in BuildShape, after it has left).
    btDbvt& RestingTree(const ColliderProxy& proxy) {
        return proxy.trigger ? restingTriggers : restingSolids;
    }
    struct Arrivals;
    Arrivals EnterResting(btDbvt& tree, std::vector<ColliderProxy*> proxies);
    template <class Meet>
    void WalkArrivals(const Arrivals& arrivals, const btDbvtNode* root, Meet meet);
    void JoinResting(const std::vector<ColliderProxy*>& arriving);
    void LeaveResting(ColliderProxy& proxy);
    // A resting volume that a dynamic body comes near enters the broadphase, so that Bullet
    // pushes the body off it.
    void Unrest(ColliderProxy& proxy);
    std::vector<ColliderProxy*> RestingList() const;
    // This step's contacts of the resting volumes: those that lasted, and those of what moved.
    void MeetResting();
    // A resting volume against a standalone one that is still or one that moved this step.
    void MeetStandalone(const ColliderProxy& resting, const ColliderProxy& other);

    // --- bodies (body_proxies.cpp)
    void ApplyMassProperties(BodyProxy& proxy);
    void RemoveFromWorld(BodyProxy& proxy);
    void AddToWorld(BodyProxy& proxy);
    void RebuildBody(BodyProxy& proxy);

    // --- joints (joint_constraints.cpp)
    void Disconnect(JointProxy& joint);
    void DisconnectJointsOf(BodyProxy& body);
    void TryConnect(JointProxy& joint, bool report);
    void ConnectPending(bool report);

    // --- the step (pose_sync.cpp, trigger_contacts.cpp)
    void SyncPoses();
    void WriteBack();
    void TriggerPair(const btCollisionObject& triggerObject, const btCollisionObject& otherObject);
    void DispatchContacts();
};

}  // namespace engine
