// Poses across the step: what moved since the last step goes into the world before it
// (rebuilt when its scale changed), and dynamic bodies write theirs back after it.
#include <algorithm>

#include "engine/physics/internal/physics_world_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using physics_detail::FromBt;

namespace {

bool SameScale(const Vec3& a, const Vec3& b) {
    Vec3 d = glm::abs(a - b);
    return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

int Depth(const Object* object) {
    int depth = 0;
    for (const Object* at = object->Parent(); at; at = at->Parent())
        ++depth;
    return depth;
}

}  // namespace

void PhysicsWorld::Impl::SyncPoses() {
    std::vector<Collider*> rescaled;
    for (ColliderProxy* proxy : movedColliders.Take()) {
        if (!proxy->Alive() || proxy->Owner().IsDestroyed()) continue;
        unsigned version = proxy->Owner().PoseVersion();
        if (version == proxy->poseVersion) continue;
        proxy->poseVersion = version;
        // Placed before it joined is not moved: it joins where it stands now.
        if (proxy->joiningSlot < 0) proxy->moves = true;
        if (!SameScale(proxy->Owner().LossyScale(), proxy->builtScale)) {
            rescaled.push_back(proxy->collider);
            continue;
        }
        if (!proxy->standalone) {
            // Resting until now, or still to join: it joins the broadphase at this step.
            LeaveResting(*proxy);
            QueueJoin(*proxy);
            continue;
        }
        proxy->standalone->setWorldTransform(ColliderPose(*proxy));
        RefreshBounds(*proxy);
    }
    std::vector<BodyProxy*> rescaledBodies;
    for (BodyProxy* proxy : movedBodies.Take()) {
        if (!proxy->ref || proxy->object->IsDestroyed()) continue;
        unsigned version = proxy->object->PoseVersion();
        if (version == proxy->poseVersion) continue;
        proxy->poseVersion = version;
        btTransform pose = physics_detail::ObjectPose(*proxy->object);
        proxy->body->setWorldTransform(pose);
        proxy->body->setInterpolationWorldTransform(pose);
        if (!SameScale(proxy->object->LossyScale(), proxy->builtScale)) rescaledBodies.push_back(proxy);
    }
    for (Collider* collider : rescaled)
        Rebuild(*collider);
    for (BodyProxy* body : rescaledBodies) {
        for (ColliderProxy* member : body->members)
            BuildShape(*member);
        RebuildBody(*body);
    }
}

void PhysicsWorld::Impl::WriteBack() {
    std::vector<std::pair<int, BodyProxy*>> moving;
    for (BodyProxy* proxy : bodyList) {
        if (proxy->dynamic && proxy->ref && !proxy->object->IsDestroyed())
            moving.emplace_back(Depth(proxy->object), proxy);
    }
    if (moving.empty()) return;
    // Parents first, so a child's world pose is set against its parent's new one.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, proxy] : moving) {
        const btTransform& pose = proxy->body->getWorldTransform();
        proxy->object->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    }
    for (auto& [depth, proxy] : moving)
        proxy->poseVersion = proxy->object->PoseVersion();
}

}  // namespace engine
