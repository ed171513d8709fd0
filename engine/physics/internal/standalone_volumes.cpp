// Colliders in the world: body-less volumes join at the next step, interleaved, the resting
// tree (resting_volumes.cpp) or, once they move, the broadphase only; solid ones on an object
// with a rigid body are part of its shape.
#include <algorithm>

#include "engine/physics/internal/interleaved_order.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// The volume's bounds at its object's pose, with Bullet's contact margin.
void TightBounds(const physics_detail::ColliderProxy& proxy, btVector3& low, btVector3& high) {
    proxy.shape->getAabb(proxy.standalone->getWorldTransform(), low, high);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= margin;
    high += margin;
}

// Pairs a new proxy makes with those already in a tree, as Bullet's own proxy creation finds them.
struct NewPairCollector final : btDbvt::ICollide {
    NewPairCollector(btDbvtBroadphase& broadphase, btDbvtProxy& proxy)
        : broadphase(broadphase), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        if (leaf == proxy.leaf) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), &proxy);
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
};

// A proxy made straight into the broadphase's tree of resting volumes, where Bullet puts a
// proxy that has not moved for two steps: a level's volumes mostly never move, and Bullet's
// own creation would put each into its tree of moving volumes only for us to move it at once
// (two more walks of a tree as large as the level). A volume that does move goes to the moving
// tree as before. Made as Bullet makes its proxies, so Bullet destroys it as its own.
btBroadphaseProxy* CreateRestingProxy(btDbvtBroadphase& broadphase, btNodeStack& stack, const btVector3& low,
                                      const btVector3& high, void* owner, int group, int mask) {
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(low, high, owner, group, mask);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
    proxy->m_uniqueId = ++broadphase.m_gid;
    proxy->leaf = broadphase.m_sets[btDbvtBroadphase::FIXED_SET].insert(bounds, proxy);
    btDbvtProxy*& restingRoot = broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = restingRoot;
    if (restingRoot) restingRoot->links[0] = proxy;
    restingRoot = proxy;
    NewPairCollector collector(broadphase, *proxy);
    for (btDbvt& tree : broadphase.m_sets)
        tree.collideTVNoStackAlloc(tree.m_root, bounds, stack, collector);
    broadphase.m_needcleanup = true;
    return proxy;
}

}  // namespace

PhysicsWorld::Impl::BodyProxy* PhysicsWorld::Impl::BodyOn(const Object& object) const {
    RigidBody* body = object.GetComponent<RigidBody>();
    return body ? body->proxy_ : nullptr;
}

// After the volume's pose changed. The broadphase keeps its own margin round the bounds, so a
// small move costs it little; a volume it has not heard of for two steps goes to its tree of
// resting volumes.
void PhysicsWorld::Impl::RefreshBounds(ColliderProxy& proxy) {
    proxy.movedAt = step;
    btBroadphaseProxy* handle = proxy.standalone->getBroadphaseHandle();
    if (!handle) return;  // joins at this step with its new pose
    btVector3 low;
    btVector3 high;
    TightBounds(proxy, low, high);
    broadphase.setAabb(handle, low, high, &dispatcher);
}

void PhysicsWorld::Impl::CreateBroadphaseProxy(ColliderProxy& proxy) {
    btVector3 low;
    btVector3 high;
    TightBounds(proxy, low, high);
    btCollisionObject& object = *proxy.standalone;
    object.setBroadphaseHandle(CreateRestingProxy(broadphase, proxyStack, low, high, &object,
                                                  Group(proxy.layer), Mask(proxy.layer)));
}

void PhysicsWorld::Impl::DestroyBroadphaseProxy(ColliderProxy& proxy) {
    if (btBroadphaseProxy* handle = proxy.standalone->getBroadphaseHandle()) {
        broadphase.destroyProxy(handle, &dispatcher);
        proxy.standalone->setBroadphaseHandle(nullptr);
    }
}

// With a Bullet object of its own at its object's pose, made when it first needs one.
void PhysicsWorld::Impl::EnterBroadphase(ColliderProxy& proxy) {
    if (!proxy.standalone) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(proxy.shape.get());
        if (proxy.trigger)
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserPointer(&proxy);
        object->setUserIndex(physics_detail::kColliderTag);
        proxy.standalone = std::move(object);
    }
    proxy.standalone->setWorldTransform(ColliderPose(proxy));
    if (!proxy.standalone->getBroadphaseHandle()) CreateBroadphaseProxy(proxy);
    standalone.Add(proxy);
}

void PhysicsWorld::Impl::QueueJoin(ColliderProxy& proxy) {
    joining.Add(proxy);
    proxy.movedAt = step;
}

// The volumes placed since the last step enter the broadphase, interleaved (see
// InterleaveStride), or the resting tree.
void PhysicsWorld::Impl::JoinBroadphase() {
    const std::size_t count = joining.size();
    if (count == 0) return;
    const std::vector<ColliderProxy*> waiting = joining.TakeAll();
    // Which rest is read in one pass in their order, so that the interleaved pass touches
    // only those that enter the broadphase (a level's few), not every volume of the level.
    std::vector<ColliderProxy*> resting;
    std::vector<bool> rests(count);
    for (std::size_t i = 0; i < count; ++i) {
        rests[i] = Rests(*waiting[i]);
        if (rests[i]) resting.push_back(waiting[i]);
    }
    if (resting.size() < count) {
        const std::size_t stride = physics_detail::InterleaveStride(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = (i * stride) % count;
            if (!rests[at]) EnterBroadphase(*waiting[at]);
        }
    }
    JoinResting(resting);
}

void PhysicsWorld::Impl::AttachStandalone(ColliderProxy& proxy) {
    QueueJoin(proxy);
    proxy.poseVersion = proxy.Owner().PoseVersion();
    proxy.moved = &movedColliders;
    proxy.Owner().AddPoseListener(proxy);
}

void PhysicsWorld::Impl::DetachStandalone(ColliderProxy& proxy) {
    if (!proxy.moved) return;
    proxy.Owner().RemovePoseListener(proxy);
    movedColliders.Remove(proxy);
    proxy.moved = nullptr;
    joining.Remove(proxy);
    LeaveResting(proxy);
    if (proxy.standalone) {
        DestroyBroadphaseProxy(proxy);
        proxy.standalone.reset();
    }
    standalone.Remove(proxy);
}

void PhysicsWorld::Impl::Attach(ColliderProxy& proxy) {
    BodyProxy* body = JoinsBody(proxy) ? BodyOn(proxy.Owner()) : nullptr;
    if (body) {
        proxy.body = body;
        body->members.push_back(&proxy);
        RebuildBody(*body);
    } else {
        AttachStandalone(proxy);
    }
}

void PhysicsWorld::Impl::Detach(ColliderProxy& proxy) {
    if (BodyProxy* body = proxy.body) {
        body->members.erase(std::find(body->members.begin(), body->members.end(), &proxy));
        proxy.body = nullptr;
        RebuildBody(*body);
    } else {
        DetachStandalone(proxy);
    }
}

void PhysicsWorld::Impl::Forget(ColliderProxy& proxy) {
    proxy.collider->proxy_ = nullptr;
    colliders.Remove(proxy);
}

void PhysicsWorld::Impl::Rebuild(Collider& collider) {
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    Detach(*proxy);
    if (!BuildShape(*proxy)) {
        Forget(*proxy);
        return;
    }
    Attach(*proxy);
}

void PhysicsWorld::Impl::ReaddAll() {
    for (ColliderProxy* proxy : standalone) {
        DestroyBroadphaseProxy(*proxy);
        QueueJoin(*proxy);
    }
    for (ColliderProxy* proxy : RestingList()) {
        LeaveResting(*proxy);
        QueueJoin(*proxy);
    }
    for (BodyProxy* proxy : bodyList) {
        RemoveFromWorld(*proxy);
        AddToWorld(*proxy);
    }
}

}  // namespace engine
