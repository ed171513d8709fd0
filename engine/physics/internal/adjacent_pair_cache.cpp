#include "engine/physics/internal/adjacent_pair_cache.h"

#include <algorithm>
#include <vector>

namespace engine::physics_detail {

AdjacentPairCache::AdjacentPairCache() {
    m_ghostPairCallback = &tracker_;
}

void AdjacentPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                              btDispatcher* dispatcher) {
    auto found = partners_.find(proxy);
    if (found == partners_.end()) return;
    // Removing a pair edits the partner sets through the tracker: walk a copy. In the proxies'
    // order, not the set's (where they lie in memory): each removal moves the cache's last pair
    // into its place, and the pairs' order is the order their contacts are solved in.
    std::vector<btBroadphaseProxy*> partners(found->second.begin(), found->second.end());
    std::sort(partners.begin(), partners.end(), [](const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return a->m_uniqueId < b->m_uniqueId;
    });
    for (btBroadphaseProxy* partner : partners)
        removeOverlappingPair(proxy, partner, dispatcher);
}

void AdjacentPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto found = partners_.find(proxy);
    if (found == partners_.end()) return;
    for (btBroadphaseProxy* partner : found->second) {
        if (btBroadphasePair* pair = findPair(proxy, partner)) cleanOverlappingPair(*pair, dispatcher);
    }
}

void AdjacentPairCache::Link(btBroadphaseProxy* from, btBroadphaseProxy* to) {
    partners_[from].insert(to);
}

void AdjacentPairCache::Unlink(btBroadphaseProxy* from, btBroadphaseProxy* to) {
    auto found = partners_.find(from);
    if (found == partners_.end()) return;
    found->second.erase(to);
    if (found->second.empty()) partners_.erase(found);
}

btBroadphasePair* AdjacentPairCache::Tracker::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                                 btBroadphaseProxy* proxy1) {
    cache.Link(proxy0, proxy1);
    cache.Link(proxy1, proxy0);
    return nullptr;
}

void* AdjacentPairCache::Tracker::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                                        btDispatcher*) {
    cache.Unlink(proxy0, proxy1);
    cache.Unlink(proxy1, proxy0);
    return nullptr;
}

}  // namespace engine::physics_detail
