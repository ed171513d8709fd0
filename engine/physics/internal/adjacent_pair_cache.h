// engine::physics_detail::AdjacentPairCache: Bullet's hashed pair cache that also knows each
// proxy's partners, so taking one volume out of the world costs its own pairs instead of a
// walk over every pair of the world (which made building or clearing a level of N volumes
// cost N times the pairs). Private to the physics world: it pulls in Bullet.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <unordered_map>
#include <unordered_set>

namespace engine::physics_detail {

class AdjacentPairCache final : public btHashedOverlappingPairCache {
public:
    AdjacentPairCache();

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    // Told of every pair the cache adds and removes, whoever adds or removes it.
    struct Tracker final : btOverlappingPairCallback {
        explicit Tracker(AdjacentPairCache& owner) : cache(owner) {}
        btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
        void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                    btDispatcher* dispatcher) override;
        void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
        AdjacentPairCache& cache;
    };

    void Link(btBroadphaseProxy* from, btBroadphaseProxy* to);
    void Unlink(btBroadphaseProxy* from, btBroadphaseProxy* to);

    Tracker tracker_{*this};
    std::unordered_map<const btBroadphaseProxy*, std::unordered_set<btBroadphaseProxy*>> partners_;
};

}  // namespace engine::physics_detail
