// What the physics world keeps for each collider, rigid body and joint component while it is
// in the world: the component's Bullet objects and the world's bookkeeping of it. The
// components point at their proxy; the world owns it. Private to the physics world.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/moved_queue.h"

struct btDbvtNode;

namespace engine {

class Collider;
class RigidBody;
class Joint;

namespace physics_detail {

struct BodyProxy;

// What tells the two kinds of Bullet objects of ours apart (btCollisionObject user index).
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

struct ColliderProxy final : PoseListener {
    void PoseChanged() override {
        if (moved) moved->Push(*this);
    }
    // The collider's object: the proxy lives no longer than its collider's time in the world.
    Object& Owner() const;
    // Not destroyed (a collider destroyed this frame touches nothing, though it leaves the
    // world only at the end of the frame). The collider is there while its proxy is: it
    // leaves the world before it goes, whatever way it goes.
    bool Alive() const;

    MovedQueue<ColliderProxy>* moved = nullptr;  // the world's, while it follows its object

    Collider* collider = nullptr;
    // Shared with every volume of the same kind and size (see PhysicsWorld::Impl::SharedShape):
    // Bullet only reads a convex shape, and a level repeats a few sizes many times.
    std::shared_ptr<btCollisionShape> shape;
    // What a mesh shape reads its triangles from, in the object's scaled local frame.
    struct MeshData {
        std::vector<btVector3> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> array;
    };
    std::unique_ptr<MeshData> meshData;  // mesh colliders only: a level's many volumes are boxes
    // A body-less convex volume that has not moved since it joined is a leaf of the world's
    // tree of resting volumes (see resting_volumes.cpp) and has no Bullet object at all: a
    // level holds many of them, and they meet only what moves.
    btDbvtNode* restingLeaf = nullptr;
    // Its own Bullet object while it follows its transform in the broadphase; null while
    // resting or part of a body. It lives in the broadphase only, not in the Bullet world's
    // object list: the world walks that list several times a step.
    std::unique_ptr<btCollisionObject> standalone;
    BodyProxy* body = nullptr;
    // In the order the colliders came into the world: contacts begin in that order.
    std::uint32_t id = 0;
    // Its place in the world's ColliderRecords, what its contacts name it by.
    std::uint32_t slot = 0;
    int movedSlot = -1;       // in the queue `moved`
    int standaloneSlot = -1;  // in PhysicsWorld::Impl::standalone
    // Where it waits in Impl::joining before it enters the broadphase; -1 once it is in.
    int joiningSlot = -1;
    unsigned poseVersion = 0;
    // The step at which the pose or the bounds last changed (see Impl::step).
    std::uint64_t movedAt = 0;
    // The scale its shape was built at (its centre and sizes are its collider's own).
    Vec3 builtScale{1.0f};
    bool trigger = false;
    bool mesh = false;
    // Moved since it joined: it keeps to the broadphase, where a moving volume is cheap.
    bool moves = false;
    std::uint8_t layer = 0;
};

inline Object& ColliderProxy::Owner() const {
    return collider->GetObject();
}

inline bool ColliderProxy::Alive() const {
    return collider->IsAlive();
}

// What a trigger contact is known by: (lower slot << 32) | higher slot.
inline std::uint64_t ContactKey(const ColliderProxy& a, const ColliderProxy& b) {
    const std::uint64_t low = a.slot < b.slot ? a.slot : b.slot;
    const std::uint64_t high = a.slot < b.slot ? b.slot : a.slot;
    return (low << 32) | high;
}

struct BodyProxy final : PoseListener {
    void PoseChanged() override {
        if (moved) moved->Push(*this);
    }
    MovedQueue<BodyProxy>* moved = nullptr;  // the world's, while it is in the world
    int movedSlot = -1;
    RigidBody* component = nullptr;
    Ref<RigidBody> ref;
    Object* object = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> members;  // in compound child order
    int slot = -1;                        // in PhysicsWorld::Impl::bodyList
    unsigned poseVersion = 0;
    Vec3 builtScale{1.0f};
    bool dynamic = false;
    bool inWorld = false;
    int layer = 0;
};

struct JointProxy {
    Joint* component = nullptr;
    Ref<Joint> ref;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    bool framesKnown = false;
    btTransform frameA;
    btTransform frameB;
    bool warned = false;
};

}  // namespace physics_detail
}  // namespace engine
