// Colliders in the world: body-less volumes live in the broadphase only (entering it at the
// next step, interleaved), solid ones on an object with a rigid body are part of its shape.
#include <algorithm>
#include <numeric>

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

// Moves a proxy Bullet just made into its tree of resting volumes, as Bullet itself does with
// a proxy that has not moved for two steps. A level's volumes mostly never move: entering the
// resting tree at once spares each of them a second insertion into a tree as large as the
// level (at its first steps), while a volume that does move goes back to the moving tree as
// before. The pairs it starts with are found by createProxy against both trees.
void EnterRestingTree(btDbvtBroadphase& broadphase, btBroadphaseProxy* handle) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) return;
    btDbvtProxy*& stageRoot = broadphase.m_stageRoots[proxy->stage];
    if (proxy->links[0]) {
        proxy->links[0]->links[1] = proxy->links[1];
    } else {
        stageRoot = proxy->links[1];
    }
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    const btDbvtVolume bounds = proxy->leaf->volume;
    broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET].remove(proxy->leaf);
    proxy->leaf = broadphase.m_sets[btDbvtBroadphase::FIXED_SET].insert(bounds, proxy);
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
    btDbvtProxy*& restingRoot = broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = restingRoot;
    if (restingRoot) restingRoot->links[0] = proxy;
    restingRoot = proxy;
    broadphase.m_needcleanup = true;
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
    object.setBroadphaseHandle(broadphase.createProxy(low, high, proxy.shape->getShapeType(), &object,
                                                      Group(proxy.layer), Mask(proxy.layer), &dispatcher));
    EnterRestingTree(broadphase, object.getBroadphaseHandle());
    proxy.movedAt = step;
}

void PhysicsWorld::Impl::DestroyBroadphaseProxy(ColliderProxy& proxy) {
    joining.Remove(proxy);
    if (btBroadphaseProxy* handle = proxy.standalone->getBroadphaseHandle()) {
        broadphase.destroyProxy(handle, &dispatcher);
        proxy.standalone->setBroadphaseHandle(nullptr);
    }
}

void PhysicsWorld::Impl::QueueJoin(ColliderProxy& proxy) {
    joining.Add(proxy);
    proxy.movedAt = step;
}

// The volumes placed since the last step enter the broadphase, interleaved: its trees grow
// one leaf at a time, and leaves arriving in road order (as a level places them) would make
// them chains as deep as the level is long.
void PhysicsWorld::Impl::JoinBroadphase() {
    const std::size_t count = joining.size();
    if (count == 0) return;
    auto stride = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(count) * 0.618));
    while (std::gcd(stride, count) != 1)
        ++stride;
    const std::vector<ColliderProxy*> waiting = joining.TakeAll();
    std::vector<ColliderProxy*> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = waiting[(i * stride) % count];
    for (ColliderProxy* proxy : order)
        CreateBroadphaseProxy(*proxy);
}

void PhysicsWorld::Impl::AttachStandalone(ColliderProxy& proxy) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(proxy.shape.get());
    int flags = object->getCollisionFlags();
    if (proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(ColliderPose(proxy));
    object->setUserPointer(&proxy);
    object->setUserIndex(physics_detail::kColliderTag);
    proxy.standalone = std::move(object);
    QueueJoin(proxy);
    proxy.poseVersion = proxy.object->PoseVersion();
    proxy.moved = &movedColliders;
    proxy.object->AddPoseListener(proxy);
    standalone.Add(proxy);
}

void PhysicsWorld::Impl::DetachStandalone(ColliderProxy& proxy) {
    if (!proxy.standalone) return;
    proxy.object->RemovePoseListener(proxy);
    movedColliders.Remove(proxy);
    proxy.moved = nullptr;
    DestroyBroadphaseProxy(proxy);
    proxy.standalone.reset();
    standalone.Remove(proxy);
}

void PhysicsWorld::Impl::Attach(ColliderProxy& proxy) {
    BodyProxy* body = JoinsBody(proxy) ? BodyOn(*proxy.object) : nullptr;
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
    byId.erase(proxy.id);
    proxy.collider->proxy_ = nullptr;
    colliders.erase(proxy.collider);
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
    for (BodyProxy* proxy : bodyList) {
        RemoveFromWorld(*proxy);
        AddToWorld(*proxy);
    }
}

}  // namespace engine
