// Trigger contacts: which broadphase pairs need a test, whether a trigger overlaps what it is
// paired with, and the new contacts of a step dispatched as OnTriggerEnter.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/internal/shape_overlap.h"

namespace engine {

using physics_detail::ContactKey;
using physics_detail::ShapesOverlap;

namespace {

bool IsTriggerObject(const btCollisionObject* object) {
    return object->getUserIndex() == physics_detail::kColliderTag &&
           static_cast<const physics_detail::ColliderProxy*>(object->getUserPointer())->trigger;
}

bool Live(const Ref<Collider>& collider) {
    return collider && collider->IsActiveAndEnabled() && collider->IsInWorld();
}

}  // namespace

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                             btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto solidVolume = [](const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserIndex() == physics_detail::kColliderTag &&
               !static_cast<const ColliderProxy*>(object->getUserPointer())->trigger;
    };
    return !(solidVolume(a) && solidVolume(b));
}

void PhysicsWorld::Impl::Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                                  const btDispatcherInfo& info) {
    auto* first = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* second = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool firstIsTrigger = IsTriggerObject(first);
    const bool secondIsTrigger = IsTriggerObject(second);
    if (!firstIsTrigger && !secondIsTrigger) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(first, second)) return;
    Impl& impl = *static_cast<Dispatcher&>(dispatcher).impl;
    if (firstIsTrigger) {
        impl.TriggerPair(*first, *second);
    } else {
        impl.TriggerPair(*second, *first);
    }
}

// A trigger's standalone object against any other object of the world. A volume whose object
// was destroyed this frame touches nothing any more, though it leaves the world only at the
// end of the frame.
void PhysicsWorld::Impl::TriggerPair(const btCollisionObject& triggerObject,
                                     const btCollisionObject& otherObject) {
    const auto& trigger = *static_cast<const ColliderProxy*>(triggerObject.getUserPointer());
    if (!trigger.Alive()) return;
    const btCollisionShape& shape = *triggerObject.getCollisionShape();
    const btTransform& pose = triggerObject.getWorldTransform();
    if (otherObject.getUserIndex() == physics_detail::kColliderTag) {
        const auto& other = *static_cast<const ColliderProxy*>(otherObject.getUserPointer());
        if (!other.Alive()) return;
        // Two volumes that kept still since the last step overlap as they did then.
        if (trigger.movedAt < step && other.movedAt < step) {
            if (std::binary_search(contacts.begin(), contacts.end(), ContactKey(trigger, other)))
                current.push_back(ContactKey(trigger, other));
            return;
        }
        if (ShapesOverlap(shape, pose, *otherObject.getCollisionShape(), otherObject.getWorldTransform()))
            current.push_back(ContactKey(trigger, other));
        return;
    }
    if (otherObject.getUserIndex() != physics_detail::kBodyTag) return;
    const auto& body = *static_cast<const BodyProxy*>(otherObject.getUserPointer());
    const btTransform& bodyPose = otherObject.getWorldTransform();
    for (std::size_t i = 0; i < body.members.size(); ++i) {
        if (!body.members[i]->Alive()) continue;
        btTransform memberPose = bodyPose * body.compound->getChildTransform(static_cast<int>(i));
        if (ShapesOverlap(shape, pose, *body.members[i]->shape, memberPose))
            current.push_back(ContactKey(trigger, *body.members[i]));
    }
}

void PhysicsWorld::Impl::DispatchContacts() {
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    // The new contacts, each the earlier collider to come first.
    std::vector<std::pair<ColliderProxy*, ColliderProxy*>> fresh;
    auto previous = contacts.begin();
    for (std::uint64_t key : current) {
        while (previous != contacts.end() && *previous < key)
            ++previous;
        if (previous != contacts.end() && *previous == key) continue;
        ColliderProxy* a = colliders.Find(static_cast<std::uint32_t>(key >> 32));
        ColliderProxy* b = colliders.Find(static_cast<std::uint32_t>(key & 0xffffffffu));
        fresh.emplace_back(a->id < b->id ? a : b, a->id < b->id ? b : a);
    }
    contacts.swap(current);
    // Nothing names the slots removed before this step any more.
    colliders.FreeRemovedSlots();

    if (fresh.empty()) return;
    // They begin in the order their colliders came into the world, a trigger's side first.
    std::sort(fresh.begin(), fresh.end(), [](const auto& x, const auto& y) {
        return x.first->id != y.first->id ? x.first->id < y.first->id : x.second->id < y.second->id;
    });
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
    begun.reserve(fresh.size());
    for (auto [a, b] : fresh) {
        if (!a->trigger && b->trigger) std::swap(a, b);
        begun.emplace_back(a->collider, b->collider);
    }
    Engine& engine = Engine::Current();
    for (auto& [a, b] : begun) {
        if (!Live(a) || !Live(b)) continue;
        engine.RunTriggerEnter(a->GetObject(), *b);
        if (!Live(a) || !Live(b)) continue;
        engine.RunTriggerEnter(b->GetObject(), *a);
    }
}

}  // namespace engine
