// Resting volumes: the body-less convex volumes that have not moved since they joined (a
// level's many enemies, crystals and gates). They live in two trees of their own, Bullet
// btDbvts whose leaves point at their ColliderProxy, triggers apart from solid volumes,
// instead of the broadphase: no Bullet object, no broadphase proxy, and no pair is ever made
// between two of them. Two solid volumes never meet, so a solid one is only ever looked at
// from a trigger or a body. At each step:
//   - a contact of two volumes that both kept still lasts as it was;
//   - what arrives in a tree looks for its first contacts; many arriving at once (as when a
//     level is built) become a balanced subtree of their own, made in one pass, that walks
//     the trees as a whole;
//   - what moved (a standalone volume, any rigid body) looks for them with its bounds.
// A volume that moves leaves its tree for the broadphase; a solid one that a dynamic body
// comes near enters the broadphase too, so that Bullet pushes the body off it.
#include <algorithm>
#include <cstdint>
#include <utility>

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

// The poses of many volumes in a row. Object::Rotation works its way up to the root at every
// call, a fifth of a microsecond for an enemy of a level; a level's volumes are mostly
// siblings, so their parent's rotation is worked out once, with Object::Rotation's own
// arithmetic (the same pose to the bit).
class SiblingPoses {
public:
    btTransform Of(const physics_detail::ColliderProxy& proxy) {
        const Object& object = proxy.Owner();
        Quat rotation = object.LocalRotation();
        if (const Object* parent = object.Parent()) {
            if (parent != parent_) {
                parent_ = parent;
                parentRotation_ = parent->Rotation();
            }
            rotation = glm::normalize(parentRotation_ * rotation);
        }
        return btTransform(physics_detail::ToBt(rotation),
                           physics_detail::ToBt(object.TransformPoint(proxy.collider->Center())));
    }

private:
    const Object* parent_ = nullptr;
    Quat parentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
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

// A leaf and its place on a Morton curve through the arrivals' bounds (x, y and z bits
// interleaved), so that sorting by it puts neighbours together. The curve's cells are cubes: a
// level is far longer than it is wide, and cells stretched to its shape would make each run of
// the curve a strip along the whole road instead of a piece of it.
using PlacedLeaf = std::pair<std::uint64_t, btDbvtNode*>;

void SetPlaces(std::vector<PlacedLeaf>& leaves) {
    btVector3 low = leaves.front().second->volume.Center();
    btVector3 high = low;
    for (const PlacedLeaf& leaf : leaves) {
        low.setMin(leaf.second->volume.Center());
        high.setMax(leaf.second->volume.Center());
    }
    constexpr float kCells = static_cast<float>((1 << 21) - 1);
    const btVector3 extent = high - low;
    const float largest = extent[extent.maxAxis()];
    const float cellsPerUnit = largest > 0.0f ? kCells / largest : 0.0f;
    for (PlacedLeaf& leaf : leaves) {
        const btVector3 at = leaf.second->volume.Center() - low;
        std::uint64_t place = 0;
        for (int axis = 0; axis < 3; ++axis) {
            float cell = at[axis] * cellsPerUnit;
            cell = cell >= 0.0f ? std::min(cell, kCells) : 0.0f;  // a NaN goes to 0 too
            place |= SpreadBits(static_cast<std::uint64_t>(cell)) << axis;
        }
        leaf.first = place;
    }
}

// A node made as btDbvt makes its own, so that its remove, insert and clear free and reuse
// ours as theirs.
btDbvtNode* NewNode() {
    return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

btDbvtNode* NewParent(btDbvtNode* first, btDbvtNode* second) {
    btDbvtNode* parent = NewNode();
    parent->childs[0] = first;
    parent->childs[1] = second;
    first->parent = parent;
    second->parent = parent;
    Merge(first->volume, second->volume, parent->volume);
    return parent;
}

// A balanced tree over leaves in curve order: neighbours merged in pairs, level by level, so
// each subtree holds a run of the curve (a compact piece of space) and no leaf is deeper
// than log2 of their count rounded up. Returns its root.
btDbvtNode* BuildBalanced(const std::vector<PlacedLeaf>& sorted) {
    std::vector<btDbvtNode*> level;
    level.reserve(sorted.size());
    for (const PlacedLeaf& leaf : sorted)
        level.push_back(leaf.second);
    while (level.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2)
            level[kept++] = NewParent(level[i], level[i + 1]);
        if (level.size() % 2 != 0) level[kept++] = level.back();
        level.resize(kept);
    }
    return level.front();
}

// Fewer than this many arrivals in a step enter their tree one by one, as Bullet inserts a
// leaf; more become a subtree of their own joined to the tree by one new root.
constexpr std::size_t kBulk = 256;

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

// The volumes of one tree that arrive at this step: their own subtree when built in bulk.
struct PhysicsWorld::Impl::Arrivals {
    std::vector<ColliderProxy*> proxies;
    btDbvtNode* subtree = nullptr;
    btDbvtNode* before = nullptr;  // the tree's root before they came, when built in bulk
};

PhysicsWorld::Impl::Arrivals PhysicsWorld::Impl::EnterResting(btDbvt& tree,
                                                              std::vector<ColliderProxy*> proxies) {
    Arrivals arrivals{std::move(proxies)};
    SiblingPoses poses;
    if (arrivals.proxies.size() < kBulk) {
        for (ColliderProxy* proxy : arrivals.proxies)
            proxy->restingLeaf = tree.insert(Bounds(*proxy->shape, poses.Of(*proxy)), proxy);
        return arrivals;
    }
    std::vector<PlacedLeaf> leaves;
    leaves.reserve(arrivals.proxies.size());
    for (ColliderProxy* proxy : arrivals.proxies) {
        btDbvtNode* leaf = NewNode();
        leaf->volume = Bounds(*proxy->shape, poses.Of(*proxy));
        leaf->data = proxy;
        proxy->restingLeaf = leaf;
        leaves.emplace_back(0, leaf);
    }
    SetPlaces(leaves);
    std::sort(leaves.begin(), leaves.end(),
              [](const PlacedLeaf& a, const PlacedLeaf& b) { return a.first < b.first; });
    arrivals.subtree = BuildBalanced(leaves);
    arrivals.before = tree.m_root;
    tree.m_root = tree.m_root ? NewParent(tree.m_root, arrivals.subtree) : arrivals.subtree;
    tree.m_leaves += static_cast<int>(leaves.size());
    return arrivals;
}

// Calls meet(arrival, leaf) for each arrival and each leaf under `root` whose bounds touch:
// one walk of both trees for a subtree built in bulk, a search for each arrival otherwise.
template <class Meet>
void PhysicsWorld::Impl::WalkArrivals(const Arrivals& arrivals, const btDbvtNode* root, Meet meet) {
    if (!root) return;
    if (arrivals.subtree) {
        EachLeafPair pairs(
            [&](const btDbvtNode* arrival, const btDbvtNode* leaf) { meet(ProxyOf(arrival), leaf); });
        walker.collideTTpersistentStack(arrivals.subtree, root, pairs);
        return;
    }
    for (ColliderProxy* proxy : arrivals.proxies) {
        EachLeaf leaves([&](const btDbvtNode* leaf) { meet(*proxy, leaf); });
        walker.collideTVNoStackAlloc(root, proxy->restingLeaf->volume, proxyStack, leaves);
    }
}

void PhysicsWorld::Impl::MeetStandalone(const ColliderProxy& resting, const ColliderProxy& other) {
    if (!resting.trigger && !other.trigger) return;  // two solid volumes: nothing would push either
    if (!LayersMeet(resting.layer, other.layer) || !LayersMeet(other.layer, resting.layer)) return;
    if (!resting.Alive() || !other.Alive()) return;
    const btTransform otherPose =
        other.standalone ? other.standalone->getWorldTransform() : ColliderPose(other);
    if (ShapesOverlap(*resting.shape, ColliderPose(resting), *other.shape, otherPose))
        current.push_back(ContactKey(resting, other));
}

// Volumes that arrive this step (their movedAt is this step) join their trees, then meet the
// resting volumes and the still ones of the broadphase, each pair once; what moved meets them
// later, in MeetResting.
void PhysicsWorld::Impl::JoinResting(const std::vector<ColliderProxy*>& arriving) {
    if (arriving.empty()) return;
    std::vector<ColliderProxy*> triggerList;
    std::vector<ColliderProxy*> solidList;
    for (ColliderProxy* proxy : arriving)
        (proxy->trigger ? triggerList : solidList).push_back(proxy);
    const Arrivals triggers = EnterResting(restingTriggers, std::move(triggerList));
    const Arrivals solids = EnterResting(restingSolids, std::move(solidList));

    auto arrived = [this](const ColliderProxy& proxy) { return proxy.movedAt == step; };
    auto meet = [this](const ColliderProxy& arrival, const btDbvtNode* leaf) {
        MeetStandalone(arrival, ProxyOf(leaf));
    };
    // Each arriving trigger meets every trigger and every solid volume, the other arrivals
    // too; each arriving solid volume meets the triggers that were there before.
    if (triggers.subtree) {
        WalkArrivals(triggers, triggers.subtree, meet);
        WalkArrivals(triggers, triggers.before, meet);
        WalkArrivals(solids, triggers.before, meet);
    } else {
        // A pair of two arrivals is met from the side of the lower id.
        WalkArrivals(triggers, restingTriggers.m_root,
                     [&](const ColliderProxy& arrival, const btDbvtNode* leaf) {
                         const ColliderProxy& other = ProxyOf(leaf);
                         if (&other != &arrival && (!arrived(other) || arrival.id < other.id))
                             MeetStandalone(arrival, other);
                     });
        WalkArrivals(solids, restingTriggers.m_root,
                     [&](const ColliderProxy& arrival, const btDbvtNode* leaf) {
                         if (!arrived(ProxyOf(leaf))) MeetStandalone(arrival, ProxyOf(leaf));
                     });
    }
    WalkArrivals(triggers, restingSolids.m_root, meet);

    auto meetBroadphase = [&](const ColliderProxy& resting, const btDbvtNode* leaf) {
        const auto* handle = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(handle->m_clientObject);
        // Bodies, and the volumes that moved, search the trees themselves.
        if (object->getUserIndex() != physics_detail::kColliderTag) return;
        const auto& other = *static_cast<const ColliderProxy*>(object->getUserPointer());
        if (other.movedAt != step) MeetStandalone(resting, other);
    };
    for (const btDbvt& tree : broadphase.m_sets) {
        WalkArrivals(triggers, tree.m_root, meetBroadphase);
        WalkArrivals(solids, tree.m_root, meetBroadphase);
    }
}

void PhysicsWorld::Impl::LeaveResting(ColliderProxy& proxy) {
    if (!proxy.restingLeaf) return;
    RestingTree(proxy).remove(proxy.restingLeaf);
    proxy.restingLeaf = nullptr;
}

void PhysicsWorld::Impl::Unrest(ColliderProxy& proxy) {
    if (!proxy.restingLeaf) return;
    LeaveResting(proxy);
    EnterBroadphase(proxy);
}

std::vector<PhysicsWorld::Impl::ColliderProxy*> PhysicsWorld::Impl::RestingList() const {
    std::vector<ColliderProxy*> list;
    list.reserve(static_cast<std::size_t>(restingTriggers.m_leaves + restingSolids.m_leaves));
    EachLeaf collect([&list](const btDbvtNode* leaf) { list.push_back(&ProxyOf(leaf)); });
    for (const btDbvt* tree : {&restingTriggers, &restingSolids}) {
        if (tree->m_root) btDbvt::enumLeaves(tree->m_root, collect);
    }
    return list;
}

void PhysicsWorld::Impl::MeetResting() {
    if (restingTriggers.empty() && restingSolids.empty()) return;

    // Two volumes that kept still since the last step, neither part of a body, overlap as
    // they did then (a rebuilt volume counts as moved).
    for (std::uint64_t key : contacts) {
        const ColliderProxy* a = colliders.Find(static_cast<std::uint32_t>(key >> 32));
        const ColliderProxy* b = colliders.Find(static_cast<std::uint32_t>(key & 0xffffffffu));
        if (!a || !b) continue;
        const ColliderProxy& x = *a;
        const ColliderProxy& y = *b;
        if (!x.restingLeaf && !y.restingLeaf) continue;  // the broadphase's own pair
        if (x.body || y.body || x.movedAt == step || y.movedAt == step || !x.Alive() || !y.Alive()) continue;
        if (LayersMeet(x.layer, y.layer) && LayersMeet(y.layer, x.layer)) current.push_back(key);
    }

    // A solid volume that moved meets only the resting triggers.
    for (ColliderProxy* mover : standalone) {
        if (mover->movedAt != step) continue;
        EachLeaf meet([&](const btDbvtNode* leaf) { MeetStandalone(ProxyOf(leaf), *mover); });
        const btDbvtVolume bounds = Bounds(*mover->shape, mover->standalone->getWorldTransform());
        walker.collideTVNoStackAlloc(restingTriggers.m_root, bounds, proxyStack, meet);
        if (mover->trigger) walker.collideTVNoStackAlloc(restingSolids.m_root, bounds, proxyStack, meet);
    }

    // Every body meets the resting triggers; a dynamic one brings the solid volumes it comes
    // near into the broadphase.
    std::vector<ColliderProxy*> nearDynamicBodies;
    for (BodyProxy* body : bodyList) {
        if (!body->inWorld || !body->ref || body->members.empty()) continue;
        const btTransform& bodyPose = body->body->getWorldTransform();
        auto meets = [&](const ColliderProxy& resting) {
            return resting.Alive() && LayersMeet(resting.layer, body->layer) &&
                   LayersMeet(body->layer, resting.layer);
        };
        EachLeaf meetTrigger([&](const btDbvtNode* leaf) {
            const ColliderProxy& resting = ProxyOf(leaf);
            if (!meets(resting)) return;
            const btTransform pose = ColliderPose(resting);
            for (std::size_t i = 0; i < body->members.size(); ++i) {
                const ColliderProxy& member = *body->members[i];
                if (!member.Alive()) continue;
                const btTransform memberPose =
                    bodyPose * body->compound->getChildTransform(static_cast<int>(i));
                if (ShapesOverlap(*resting.shape, pose, *member.shape, memberPose))
                    current.push_back(ContactKey(resting, member));
            }
        });
        const btDbvtVolume bounds = Bounds(*body->compound, bodyPose);
        walker.collideTVNoStackAlloc(restingTriggers.m_root, bounds, proxyStack, meetTrigger);
        if (!body->dynamic) continue;
        EachLeaf meetSolid([&](const btDbvtNode* leaf) {
            if (meets(ProxyOf(leaf))) nearDynamicBodies.push_back(&ProxyOf(leaf));
        });
        walker.collideTVNoStackAlloc(restingSolids.m_root, bounds, proxyStack, meetSolid);
    }
    for (ColliderProxy* proxy : nearDynamicBodies)
        Unrest(*proxy);
}

}  // namespace engine
