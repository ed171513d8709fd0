// Resting volumes: the body-less convex volumes that have not moved since they joined (a
// level's many enemies, crystals and gates). They live in a tree of their own, a Bullet btDbvt
// whose leaves point at their ColliderProxy, instead of the broadphase: no Bullet object, no
// broadphase proxy, and no pair is ever made between two of them. At each step:
//   - a contact of two volumes that both kept still lasts as it was;
//   - what arrives in the tree looks for its first contacts, all in one walk of the tree when
//     many arrive at once (as when a level is built);
//   - what moved (a standalone volume, any rigid body) looks for them with its bounds.
// A volume that moves leaves the tree for the broadphase; a solid one that a dynamic body
// comes near enters the broadphase too, so that Bullet pushes the body off it.
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/internal/shape_overlap.h"

namespace engine {

using physics_detail::ContactKey;
using physics_detail::ShapesOverlap;

namespace {

physics_detail::ColliderProxy& ProxyOf(const btDbvtNode* leaf) {
    return *static_cast<physics_detail::ColliderProxy*>(leaf->data);
}

// A shape's bounds at a pose, with Bullet's contact margin, as the broadphase keeps them.
btDbvtVolume Bounds(const btCollisionShape& shape, const btTransform& pose) {
    btVector3 low;
    btVector3 high;
    shape.getAabb(pose, low, high);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    return btDbvtVolume::FromMM(low - margin, high + margin);
}

// Hands each leaf a tree search finds, or each pair of leaves a walk of two trees finds, to `meet`.
template <class Meet>
struct EachLeaf final : btDbvt::ICollide {
    explicit EachLeaf(Meet meet) : meet(meet) {}
    void Process(const btDbvtNode* leaf) override { meet(leaf); }
    Meet meet;
};
template <class Meet>
struct EachLeafPair final : btDbvt::ICollide {
    explicit EachLeafPair(Meet meet) : meet(meet) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override { meet(a, b); }
    Meet meet;
};

}  // namespace

void PhysicsWorld::Impl::MeetStandalone(const ColliderProxy& resting, const ColliderProxy& other) {
    if (!resting.ref || !other.ref) return;
    if (!resting.trigger && !other.trigger) return;  // two solid volumes: nothing would push either
    if (!LayersMeet(resting.layer, other.layer) || !LayersMeet(other.layer, resting.layer)) return;
    const btTransform otherPose =
        other.standalone ? other.standalone->getWorldTransform() : ColliderPose(other);
    if (ShapesOverlap(*resting.shape, ColliderPose(resting), *other.shape, otherPose))
        current.push_back(ContactKey(resting, other));
}

// Volumes that arrive this step (their movedAt is this step) join the tree, then meet the
// volumes of the tree and the still ones of the broadphase; what moved meets them later, in
// MeetResting. When as many arrive as the tree held, one walk of the whole tree finds every
// pair at once, instead of one search per volume.
void PhysicsWorld::Impl::JoinResting(const std::vector<ColliderProxy*>& arriving) {
    if (arriving.empty()) return;
    const std::size_t before = static_cast<std::size_t>(restingVolumes.m_leaves);
    for (ColliderProxy* proxy : arriving)
        proxy->restingLeaf = restingVolumes.insert(Bounds(*proxy->shape, ColliderPose(*proxy)), proxy);

    auto arrived = [this](const ColliderProxy& proxy) { return proxy.movedAt == step; };
    auto meetBroadphase = [&](const ColliderProxy& resting, const btDbvtNode* leaf) {
        const auto* handle = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
        // Bodies, and the volumes that moved, search the tree themselves.
        if (object->getUserIndex() != physics_detail::kColliderTag) return;
        const auto& other = *static_cast<const ColliderProxy*>(object->getUserPointer());
        if (other.movedAt != step) MeetStandalone(resting, other);
    };
    btDbvt* broadphaseTrees[] = {&broadphase.m_sets[0], &broadphase.m_sets[1]};

    if (arriving.size() >= before) {
        EachLeafPair withEachOther([&](const btDbvtNode* a, const btDbvtNode* b) {
            if (arrived(ProxyOf(a)) || arrived(ProxyOf(b))) MeetStandalone(ProxyOf(a), ProxyOf(b));
        });
        restingVolumes.collideTTpersistentStack(restingVolumes.m_root, restingVolumes.m_root, withEachOther);
        EachLeafPair withBroadphase([&](const btDbvtNode* resting, const btDbvtNode* leaf) {
            if (arrived(ProxyOf(resting))) meetBroadphase(ProxyOf(resting), leaf);
        });
        for (btDbvt* tree : broadphaseTrees)
            restingVolumes.collideTTpersistentStack(restingVolumes.m_root, tree->m_root, withBroadphase);
        return;
    }
    for (ColliderProxy* proxy : arriving) {
        const ColliderProxy& arrival = *proxy;
        // A pair of two arrivals is met from the side of the lower id.
        EachLeaf withResting([&](const btDbvtNode* leaf) {
            const ColliderProxy& other = ProxyOf(leaf);
            if (&other != &arrival && (!arrived(other) || arrival.id < other.id))
                MeetStandalone(arrival, other);
        });
        restingVolumes.collideTVNoStackAlloc(restingVolumes.m_root, arrival.restingLeaf->volume, proxyStack,
                                             withResting);
        EachLeaf withBroadphase([&](const btDbvtNode* leaf) { meetBroadphase(arrival, leaf); });
        for (btDbvt* tree : broadphaseTrees)
            tree->collideTVNoStackAlloc(tree->m_root, arrival.restingLeaf->volume, proxyStack,
                                        withBroadphase);
    }
}

void PhysicsWorld::Impl::LeaveResting(ColliderProxy& proxy) {
    if (!proxy.restingLeaf) return;
    restingVolumes.remove(proxy.restingLeaf);
    proxy.restingLeaf = nullptr;
}

void PhysicsWorld::Impl::Unrest(ColliderProxy& proxy) {
    if (!proxy.restingLeaf) return;
    LeaveResting(proxy);
    EnterBroadphase(proxy);
}

std::vector<PhysicsWorld::Impl::ColliderProxy*> PhysicsWorld::Impl::RestingList() const {
    std::vector<ColliderProxy*> list;
    if (restingVolumes.empty()) return list;
    list.reserve(static_cast<std::size_t>(restingVolumes.m_leaves));
    EachLeaf collect([&list](const btDbvtNode* leaf) { list.push_back(&ProxyOf(leaf)); });
    btDbvt::enumLeaves(restingVolumes.m_root, collect);
    return list;
}

void PhysicsWorld::Impl::MeetResting() {
    if (restingVolumes.empty()) return;

    // Two volumes that kept still since the last step, neither part of a body, overlap as
    // they did then (a rebuilt volume counts as moved).
    for (std::uint64_t key : contacts) {
        auto a = colliders.find(static_cast<std::uint32_t>(key >> 32));
        auto b = colliders.find(static_cast<std::uint32_t>(key & 0xffffffffu));
        if (a == colliders.end() || b == colliders.end()) continue;
        const ColliderProxy& x = *a->second;
        const ColliderProxy& y = *b->second;
        if (!x.restingLeaf && !y.restingLeaf) continue;  // the broadphase's own pair
        if (x.body || y.body || x.movedAt == step || y.movedAt == step || !x.ref || !y.ref) continue;
        if (LayersMeet(x.layer, y.layer) && LayersMeet(y.layer, x.layer)) current.push_back(key);
    }

    for (ColliderProxy* mover : standalone) {
        if (mover->movedAt != step) continue;
        EachLeaf meet([&](const btDbvtNode* leaf) { MeetStandalone(ProxyOf(leaf), *mover); });
        restingVolumes.collideTVNoStackAlloc(restingVolumes.m_root,
                                             Bounds(*mover->shape, mover->standalone->getWorldTransform()),
                                             proxyStack, meet);
    }

    std::vector<ColliderProxy*> nearDynamicBodies;
    for (BodyProxy* body : bodyList) {
        if (!body->inWorld || !body->ref || body->members.empty()) continue;
        const btTransform& bodyPose = body->body->getWorldTransform();
        EachLeaf meet([&](const btDbvtNode* leaf) {
            ColliderProxy& resting = ProxyOf(leaf);
            if (!resting.ref) return;
            if (!LayersMeet(resting.layer, body->layer) || !LayersMeet(body->layer, resting.layer)) return;
            if (!resting.trigger) {
                if (body->dynamic) nearDynamicBodies.push_back(&resting);
                return;
            }
            const btTransform pose = ColliderPose(resting);
            for (std::size_t i = 0; i < body->members.size(); ++i) {
                const ColliderProxy& member = *body->members[i];
                if (!member.ref) continue;
                const btTransform memberPose =
                    bodyPose * body->compound->getChildTransform(static_cast<int>(i));
                if (ShapesOverlap(*resting.shape, pose, *member.shape, memberPose))
                    current.push_back(ContactKey(resting, member));
            }
        });
        restingVolumes.collideTVNoStackAlloc(restingVolumes.m_root, Bounds(*body->compound, bodyPose),
                                             proxyStack, meet);
    }
    for (ColliderProxy* proxy : nearDynamicBodies)
        Unrest(*proxy);
}

}  // namespace engine
