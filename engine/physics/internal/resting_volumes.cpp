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
#include <algorithm>
#include <cstdint>

#include "engine/physics/internal/interleaved_order.h"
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

struct Arrival {
    btDbvtVolume bounds;
    std::uint64_t place = 0;  // along a curve through space that keeps neighbours near
    physics_detail::ColliderProxy* proxy = nullptr;
};

// The low 21 bits of v, each moved to every third bit.
std::uint64_t SpreadBits(std::uint64_t v) {
    v &= 0x1fffff;
    v = (v | v << 32) & 0x1f00000000ffffull;
    v = (v | v << 16) & 0x1f0000ff0000ffull;
    v = (v | v << 8) & 0x100f00f00f00f00full;
    v = (v | v << 4) & 0x10c30c30c30c30c3ull;
    v = (v | v << 2) & 0x1249249249249249ull;
    return v;
}

// Each arrival's place on a Morton curve through the arrivals' bounds (x, y and z bits
// interleaved), so that sorting by it puts neighbours together.
void SetPlaces(std::vector<Arrival>& arrivals) {
    btVector3 low = arrivals.front().bounds.Center();
    btVector3 high = low;
    for (const Arrival& arrival : arrivals) {
        low.setMin(arrival.bounds.Center());
        high.setMax(arrival.bounds.Center());
    }
    constexpr float kCells = static_cast<float>((1 << 21) - 1);
    const btVector3 extent = high - low;
    for (Arrival& arrival : arrivals) {
        const btVector3 at = arrival.bounds.Center() - low;
        std::uint64_t place = 0;
        for (int axis = 0; axis < 3; ++axis) {
            float cell = extent[axis] > 0.0f ? at[axis] / extent[axis] * kCells : 0.0f;
            cell = cell >= 0.0f ? std::min(cell, kCells) : 0.0f;  // a NaN goes to 0 too
            place |= SpreadBits(static_cast<std::uint64_t>(cell)) << axis;
        }
        arrival.place = place;
    }
}

// Many arrivals enter the tree in an order that keeps it balanced and its walks in the cache:
// sorted along the curve, one in every kRun first, interleaved over the whole (a skeleton of
// the tree), then the rest run by run, each run interleaved in itself; the runs' leaves go
// where the last run's went, down a path the cache still holds. Interleaved over the whole
// list instead, each of a large level's insertions misses the cache at every level of the tree.
void InsertInBulk(btDbvt& tree, std::vector<Arrival>& arrivals) {
    constexpr std::size_t kRun = 64;
    auto insert = [&tree](const Arrival& arrival) {
        arrival.proxy->restingLeaf = tree.insert(arrival.bounds, arrival.proxy);
    };
    const std::size_t count = arrivals.size();
    if (count < 4 * kRun) {
        const std::size_t stride = physics_detail::InterleaveStride(count);
        for (std::size_t i = 0; i < count; ++i)
            insert(arrivals[i * stride % count]);
        return;
    }
    SetPlaces(arrivals);
    std::sort(arrivals.begin(), arrivals.end(),
              [](const Arrival& a, const Arrival& b) { return a.place < b.place; });
    const std::size_t runs = (count + kRun - 1) / kRun;
    const std::size_t runStride = physics_detail::InterleaveStride(runs);
    for (std::size_t i = 0; i < runs; ++i)
        insert(arrivals[i * runStride % runs * kRun]);
    for (std::size_t run = 0; run < runs; ++run) {
        const std::size_t first = run * kRun + 1;
        const std::size_t rest = std::min(count, first + kRun - 1) - first;
        const std::size_t stride = physics_detail::InterleaveStride(rest);
        for (std::size_t i = 0; i < rest; ++i)
            insert(arrivals[first + i * stride % rest]);
    }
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
    std::vector<Arrival> arrivals(arriving.size());
    for (std::size_t i = 0; i < arriving.size(); ++i) {
        arrivals[i].bounds = Bounds(*arriving[i]->shape, ColliderPose(*arriving[i]));
        arrivals[i].proxy = arriving[i];
    }
    InsertInBulk(restingVolumes, arrivals);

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
