#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/physics/adjacent_pair_cache.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace physics_detail {

struct BodyProxy;

// What moved since the last step, in the order it moved: the step looks at these instead of
// at every volume of the world. Each queued item knows its slot (-1: not queued).
template <class T>
class MovedQueue {
public:
    void Push(T& item) {
        if (item.movedSlot >= 0) return;
        item.movedSlot = static_cast<int>(items_.size());
        items_.push_back(&item);
    }
    // Leaves a hole, so the order of the rest stays the order they moved in.
    void Remove(T& item) {
        if (item.movedSlot < 0) return;
        items_[static_cast<std::size_t>(item.movedSlot)] = nullptr;
        item.movedSlot = -1;
    }
    std::vector<T*> Take() {
        std::vector<T*> taken;
        taken.swap(items_);
        std::erase(taken, nullptr);
        for (T* item : taken)
            item->movedSlot = -1;
        return taken;
    }

private:
    std::vector<T*> items_;
};

// What tells the two kinds of Bullet objects of ours apart (btCollisionObject user index).
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

struct ColliderProxy final : PoseListener {
    void PoseChanged() override {
        if (moved) moved->Push(*this);
    }
    MovedQueue<ColliderProxy>* moved = nullptr;  // the world's, while it follows its object
    int movedSlot = -1;

    Collider* collider = nullptr;
    Ref<Collider> ref;
    Object* object = nullptr;
    std::uint32_t id = 0;
    std::unique_ptr<btCollisionShape> shape;
    // What a mesh shape reads its triangles from, in the object's scaled local frame.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Its own Bullet object while it follows its transform; null while part of a body. It
    // lives in the broadphase only, not in the Bullet world's object list: the world walks
    // that list several times a step, and a level's volumes mostly stand still.
    std::unique_ptr<btCollisionObject> standalone;
    int standaloneSlot = -1;
    // Where it waits in Impl::joining before it enters the broadphase; -1 once it is in.
    int joiningSlot = -1;
    // The step at which the pose or the bounds last changed (see Impl::step).
    std::uint64_t movedAt = 0;
    BodyProxy* body = nullptr;
    Vec3 builtScale{1.0f};
    Vec3 center{0.0f};
    unsigned poseVersion = 0;
    bool trigger = false;
    bool mesh = false;
    int layer = 0;
};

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
    int slot = -1;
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

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::JointProxy;

namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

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

// A rotation taking `from` onto the unit vector `to`, also when they point apart.
btQuaternion Arc(const btVector3& from, const btVector3& to) {
    if (from.dot(to) < -0.9999f) {
        btVector3 side = std::fabs(from.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        return btQuaternion(from.cross(side).normalized(), SIMD_PI);
    }
    return shortestArcQuat(from, to);
}

// Whether two convex volumes overlap (touching counts). GJK on the shapes' cores, then their
// margins: no penetration depth is needed for a trigger, and that is the costly part.
bool ConvexOverlap(const btConvexShape& a, const btTransform& at, const btConvexShape& b,
                   const btTransform& bt) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = at.getOrigin() - bt.getOrigin();
    if (guess.length2() < 1e-12f) guess.setValue(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(&a, at, &b, bt, guess, result)) return true;  // the cores overlap
    return result.distance <= a.getMargin() + b.getMargin();
}

// Whether a convex volume overlaps any triangle of a mesh; `convexInMesh` is the convex's
// pose in the mesh's frame.
struct TriangleOverlap final : btTriangleCallback {
    const btConvexShape* convex = nullptr;
    btTransform convexInMesh;
    bool hit = false;
    void processTriangle(btVector3* corners, int, int) override {
        if (hit) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0.0f);
        hit = ConvexOverlap(triangle, btTransform::getIdentity(), *convex, convexInMesh);
    }
};

bool MeshOverlap(const btConcaveShape& mesh, const btTransform& meshPose, const btConvexShape& convex,
                 const btTransform& convexPose) {
    TriangleOverlap callback;
    callback.convex = &convex;
    callback.convexInMesh = meshPose.inverse() * convexPose;
    btVector3 low;
    btVector3 high;
    convex.getAabb(callback.convexInMesh, low, high);
    mesh.processAllTriangles(&callback, low, high);
    return callback.hit;
}

bool ShapesOverlap(const btCollisionShape& a, const btTransform& at, const btCollisionShape& b,
                   const btTransform& bt) {
    if (a.isConvex() && b.isConvex())
        return ConvexOverlap(static_cast<const btConvexShape&>(a), at, static_cast<const btConvexShape&>(b),
                             bt);
    if (a.isConcave() && b.isConvex())
        return MeshOverlap(static_cast<const btConcaveShape&>(a), at, static_cast<const btConvexShape&>(b),
                           bt);
    if (a.isConvex() && b.isConcave())
        return MeshOverlap(static_cast<const btConcaveShape&>(b), bt, static_cast<const btConvexShape&>(a),
                           at);
    return false;  // two surfaces never hold each other
}

}  // namespace

struct PhysicsWorld::Impl {
    // Pairs with a trigger volume skip Bullet's contact generation: they only need to know
    // whether they overlap, which the step records in `current`.
    struct Dispatcher final : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* configuration, Impl* owner)
            : btCollisionDispatcher(configuration), impl(owner) {
            setNearCallback(&NearCallback);
        }
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info);
        Impl* impl;
    };

    // Two solid volumes without a rigid body never need a pair: nothing would push either.
    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration, this};
    PairFilter pairFilter;
    physics_detail::AdjacentPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::uint32_t masks[kLayerCount];
    std::vector<std::string> layerNames;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderProxy>> colliders;
    std::unordered_map<const RigidBody*, std::unique_ptr<BodyProxy>> bodies;
    std::unordered_map<const Joint*, std::unique_ptr<JointProxy>> joints;
    std::vector<ColliderProxy*> standalone;
    // Standalone volumes that enter the broadphase at the next step (see JoinBroadphase).
    std::vector<ColliderProxy*> joining;
    std::vector<BodyProxy*> bodyList;
    physics_detail::MovedQueue<ColliderProxy> movedColliders;
    physics_detail::MovedQueue<BodyProxy> movedBodies;
    std::unordered_map<std::uint32_t, ColliderProxy*> byId;
    // Trigger contacts that lasted through the last step: (lower id << 32) | higher id, sorted.
    std::vector<std::uint64_t> contacts;
    std::vector<std::uint64_t> current;
    std::uint32_t nextId = 1;
    // The step running, or between steps the next one: a volume placed between steps counts
    // as moved at the next.
    std::uint64_t step = 1;
    int connectedJoints = 0;
    int added = 0;  // world objects added since the trees were last rebuilt

    Impl() {
        for (std::uint32_t& mask : masks)
            mask = ~0u;
        pairCache.setOverlapFilterCallback(&pairFilter);
        broadphase.m_dupdates = 5;
    }

    ~Impl() {
        for (auto& [component, joint] : joints) {
            if (joint->constraint) world.removeConstraint(joint->constraint.get());
            if (joint->ref) {
                joint->component->world_ = nullptr;
                joint->component->proxy_ = nullptr;
            }
        }
        for (auto& [component, body] : bodies) {
            if (body->inWorld) world.removeRigidBody(body->body.get());
            if (body->ref) {
                body->object->RemovePoseListener(*body);
                body->component->world_ = nullptr;
                body->component->proxy_ = nullptr;
            }
        }
        for (auto& [component, collider] : colliders) {
            if (collider->standalone) DestroyBroadphaseProxy(*collider);
            if (collider->ref) {
                if (collider->standalone) collider->object->RemovePoseListener(*collider);
                collider->collider->world_ = nullptr;
                collider->collider->proxy_ = nullptr;
            }
        }
    }

    int Group(int layer) const { return static_cast<int>(1u << layer); }
    int Mask(int layer) const { return static_cast<int>(masks[layer]); }

    // --- shapes

    bool BuildShape(ColliderProxy& proxy) {
        Collider::Shape shape = proxy.collider->Describe();
        proxy.builtScale = proxy.object->LossyScale();
        Vec3 scale = glm::abs(proxy.builtScale);
        proxy.center = proxy.collider->Center();
        proxy.trigger = proxy.collider->IsTrigger();
        proxy.layer = std::clamp(proxy.collider->Layer(), 0, kLayerCount - 1);
        proxy.mesh = shape.kind == Collider::ShapeKind::Mesh;
        proxy.shape.reset();
        proxy.meshArray.reset();
        constexpr float kSmallest = 1e-4f;
        switch (shape.kind) {
            case Collider::ShapeKind::Box:
                proxy.shape =
                    std::make_unique<btBoxShape>(ToBt(glm::max(shape.halfExtents * scale, Vec3(kSmallest))));
                break;
            case Collider::ShapeKind::Sphere: {
                float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
                proxy.shape = std::make_unique<btSphereShape>(std::max(radius, kSmallest));
                break;
            }
            case Collider::ShapeKind::Capsule: {
                int axis = shape.axis;
                float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                float radius = std::max(shape.radius * across, kSmallest);
                float height = std::max(shape.height * scale[axis], 2.0f * radius);
                float between = height - 2.0f * radius;
                if (axis == 0) {
                    proxy.shape = std::make_unique<btCapsuleShapeX>(radius, between);
                } else if (axis == 2) {
                    proxy.shape = std::make_unique<btCapsuleShapeZ>(radius, between);
                } else {
                    proxy.shape = std::make_unique<btCapsuleShape>(radius, between);
                }
                break;
            }
            case Collider::ShapeKind::Mesh:
                return BuildMesh(proxy, shape, proxy.builtScale);
        }
        return true;
    }

    bool BuildMesh(ColliderProxy& proxy, const Collider::Shape& shape, const Vec3& scale) {
        const std::vector<Vec3>& vertices = *shape.vertices;
        const std::vector<int>& indices = *shape.indices;
        const std::string where = proxy.object->Path();
        // No mesh yet (it is usually given after the component is added): nothing to report.
        if (vertices.empty() && indices.empty()) return false;
        if (vertices.empty() || indices.empty()) {
            log::Error("MeshCollider on '{}' has no triangles; it takes no part in contacts", where);
            return false;
        }
        if (indices.size() % 3 != 0) {
            log::Error("MeshCollider on '{}': {} indices are not whole triangles (three per triangle)", where,
                       indices.size());
            return false;
        }
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
                log::Error("MeshCollider on '{}': index {} at {} is outside the {} vertices", where,
                           indices[i], i, vertices.size());
                return false;
            }
        }
        proxy.meshVertices.clear();
        proxy.meshVertices.reserve(vertices.size());
        for (const Vec3& vertex : vertices)
            proxy.meshVertices.push_back(ToBt(vertex * scale));
        proxy.meshIndices = indices;
        proxy.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(proxy.meshIndices.size() / 3), proxy.meshIndices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(proxy.meshVertices.size()),
            proxy.meshVertices[0].m_floats, static_cast<int>(sizeof(btVector3)));
        proxy.shape = std::make_unique<btBvhTriangleMeshShape>(proxy.meshArray.get(), true);
        return true;
    }

    btTransform ColliderPose(const ColliderProxy& proxy) const {
        return btTransform(ToBt(proxy.object->Rotation()), ToBt(proxy.object->TransformPoint(proxy.center)));
    }

    static btTransform ObjectPose(const Object& object) {
        return btTransform(ToBt(object.Rotation()), ToBt(object.Position()));
    }

    // --- colliders

    BodyProxy* BodyOn(const Object& object) const {
        RigidBody* body = object.GetComponent<RigidBody>();
        return body ? body->proxy_ : nullptr;
    }

    static bool JoinsBody(const ColliderProxy& proxy) { return !proxy.trigger && !proxy.mesh; }

    // The volume's bounds at its object's pose, with Bullet's contact margin.
    static void TightBounds(const ColliderProxy& proxy, btVector3& low, btVector3& high) {
        proxy.shape->getAabb(proxy.standalone->getWorldTransform(), low, high);
        const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                               gContactBreakingThreshold);
        low -= margin;
        high += margin;
    }

    // After the volume's pose changed. The broadphase keeps its own margin round the bounds,
    // so a small move costs it little; a volume it has not heard of for two steps goes to its
    // tree of resting volumes.
    void RefreshBounds(ColliderProxy& proxy) {
        proxy.movedAt = step;
        btBroadphaseProxy* handle = proxy.standalone->getBroadphaseHandle();
        if (!handle) return;  // joins at this step with its new pose
        btVector3 low;
        btVector3 high;
        TightBounds(proxy, low, high);
        broadphase.setAabb(handle, low, high, &dispatcher);
    }

    void CreateBroadphaseProxy(ColliderProxy& proxy) {
        btVector3 low;
        btVector3 high;
        TightBounds(proxy, low, high);
        btCollisionObject& object = *proxy.standalone;
        object.setBroadphaseHandle(broadphase.createProxy(low, high, proxy.shape->getShapeType(), &object,
                                                          Group(proxy.layer), Mask(proxy.layer),
                                                          &dispatcher));
        proxy.movedAt = step;
        ++added;
    }

    void DestroyBroadphaseProxy(ColliderProxy& proxy) {
        if (proxy.joiningSlot >= 0) {
            ColliderProxy* last = joining.back();
            joining[static_cast<std::size_t>(proxy.joiningSlot)] = last;
            last->joiningSlot = proxy.joiningSlot;
            joining.pop_back();
            proxy.joiningSlot = -1;
        }
        if (btBroadphaseProxy* handle = proxy.standalone->getBroadphaseHandle()) {
            broadphase.destroyProxy(handle, &dispatcher);
            proxy.standalone->setBroadphaseHandle(nullptr);
        }
    }

    void QueueJoin(ColliderProxy& proxy) {
        proxy.joiningSlot = static_cast<int>(joining.size());
        joining.push_back(&proxy);
        proxy.movedAt = step;
    }

    // The volumes placed since the last step enter the broadphase, interleaved: its trees
    // grow one leaf at a time, and leaves arriving in road order (as a level places them)
    // would make them chains as deep as the level is long.
    void JoinBroadphase() {
        const std::size_t count = joining.size();
        if (count == 0) return;
        auto stride = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(count) * 0.618));
        while (std::gcd(stride, count) != 1)
            ++stride;
        std::vector<ColliderProxy*> order(count);
        for (std::size_t i = 0; i < count; ++i)
            order[i] = joining[(i * stride) % count];
        for (ColliderProxy* proxy : joining)
            proxy->joiningSlot = -1;
        joining.clear();
        for (ColliderProxy* proxy : order)
            CreateBroadphaseProxy(*proxy);
    }

    void AttachStandalone(ColliderProxy& proxy) {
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
        proxy.standaloneSlot = static_cast<int>(standalone.size());
        standalone.push_back(&proxy);
    }

    void DetachStandalone(ColliderProxy& proxy) {
        if (!proxy.standalone) return;
        proxy.object->RemovePoseListener(proxy);
        movedColliders.Remove(proxy);
        proxy.moved = nullptr;
        DestroyBroadphaseProxy(proxy);
        proxy.standalone.reset();
        ColliderProxy* last = standalone.back();
        standalone[static_cast<std::size_t>(proxy.standaloneSlot)] = last;
        last->standaloneSlot = proxy.standaloneSlot;
        standalone.pop_back();
        proxy.standaloneSlot = -1;
    }

    void Attach(ColliderProxy& proxy) {
        BodyProxy* body = JoinsBody(proxy) ? BodyOn(*proxy.object) : nullptr;
        if (body) {
            proxy.body = body;
            body->members.push_back(&proxy);
            RebuildBody(*body);
        } else {
            AttachStandalone(proxy);
        }
    }

    void Detach(ColliderProxy& proxy) {
        if (BodyProxy* body = proxy.body) {
            body->members.erase(std::find(body->members.begin(), body->members.end(), &proxy));
            proxy.body = nullptr;
            RebuildBody(*body);
        } else {
            DetachStandalone(proxy);
        }
    }

    void Forget(ColliderProxy& proxy) {
        byId.erase(proxy.id);
        proxy.collider->proxy_ = nullptr;
        colliders.erase(proxy.collider);
    }

    // --- bodies

    void ApplyMassProperties(BodyProxy& proxy) {
        btRigidBody& body = *proxy.body;
        RigidBody& component = *proxy.component;
        if (proxy.dynamic) {
            float mass = std::max(component.mass_, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (proxy.compound->getNumChildShapes() > 0) {
                proxy.compound->calculateLocalInertia(mass, inertia);
            } else {
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
            }
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(mass, inertia);
        } else {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.updateInertiaTensor();
        body.setDamping(std::clamp(component.drag_, 0.0f, 1.0f),
                        std::clamp(component.angularDrag_, 0.0f, 1.0f));
        if (component.useGravity_) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setActivationState(DISABLE_DEACTIVATION);
    }

    void RemoveFromWorld(BodyProxy& proxy) {
        if (!proxy.inWorld) return;
        world.removeRigidBody(proxy.body.get());
        proxy.inWorld = false;
    }

    void AddToWorld(BodyProxy& proxy) {
        proxy.layer = proxy.members.empty() ? 0 : proxy.members.front()->layer;
        world.addRigidBody(proxy.body.get(), Group(proxy.layer), Mask(proxy.layer));
        ++added;
        proxy.inWorld = true;
    }

    // After the members changed: a new compound in member order, new mass properties.
    void RebuildBody(BodyProxy& proxy) {
        RemoveFromWorld(proxy);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(proxy.members.size()));
        for (ColliderProxy* member : proxy.members) {
            Vec3 offset = member->center * proxy.object->LossyScale();
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)),
                                    member->shape.get());
        }
        proxy.body->setCollisionShape(compound.get());
        proxy.compound = std::move(compound);
        proxy.builtScale = proxy.object->LossyScale();
        ApplyMassProperties(proxy);
        AddToWorld(proxy);
    }

    void DisconnectJointsOf(BodyProxy& body) {
        for (auto& [component, joint] : joints) {
            if (joint->a == &body || joint->b == &body) Disconnect(*joint);
        }
    }

    // --- joints

    void Disconnect(JointProxy& joint) {
        if (!joint.constraint) return;
        world.removeConstraint(joint.constraint.get());
        joint.constraint.reset();
        joint.a = nullptr;
        joint.b = nullptr;
        --connectedJoints;
    }

    // `report`: say once why the joint cannot be made yet (at a step, when every body had its chance).
    void TryConnect(JointProxy& joint, bool report) {
        if (joint.constraint || !joint.ref) return;
        Joint& component = *joint.component;
        if (!component.IsActiveAndEnabled()) return;
        BodyProxy* a = BodyOn(component.GetObject());
        if (!a) {
            if (report && !joint.warned) {
                log::Warning("Joint on '{}' waits for a rigid body on its own object",
                             component.GetObject().Path());
                joint.warned = true;
            }
            return;
        }
        BodyProxy* b = nullptr;
        if (RigidBody* connected = component.connectedBody_.Get()) {
            b = connected->proxy_;
            if (!b) return;  // joins when that body enters the world
            if (b == a) {
                if (!joint.warned) {
                    log::Error("Joint on '{}' is connected to its own body", component.GetObject().Path());
                    joint.warned = true;
                }
                return;
            }
        }
        const bool hinge = component.kind_ == JointKind::Hinge;
        if (!joint.framesKnown) {
            const Object& object = component.GetObject();
            btVector3 pivot = ToBt(object.TransformPoint(component.anchor_));
            Vec3 axis = object.TransformDirection(component.axis_);
            btVector3 along = glm::length(axis) > 1e-6f ? ToBt(glm::normalize(axis)) : btVector3(1, 0, 0);
            // Bullet turns hinges about their frame's Z and twists cone-twists about its X.
            btVector3 frameAxis = hinge ? btVector3(0, 0, 1) : btVector3(1, 0, 0);
            btTransform frame(Arc(frameAxis, along), pivot);
            joint.frameA = a->body->getWorldTransform().inverse() * frame;
            joint.frameB = b ? b->body->getWorldTransform().inverse() * frame : frame;
            joint.framesKnown = true;
        }
        // A joint to the world holds against Bullet's shared fixed body: frame B is then a
        // world frame (the one-body constructors would pin some kinds to the world origin).
        btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
        std::unique_ptr<btTypedConstraint> constraint;
        if (hinge) {
            auto made = std::make_unique<btHingeConstraint>(*a->body, other, joint.frameA, joint.frameB);
            made->setLimit(glm::radians(component.lowerLimit_), glm::radians(component.upperLimit_));
            constraint = std::move(made);
        } else {
            auto made = std::make_unique<btConeTwistConstraint>(*a->body, other, joint.frameA, joint.frameB);
            made->setLimit(glm::radians(component.swingSpan1_), glm::radians(component.swingSpan2_),
                           glm::radians(component.twistSpan_));
            constraint = std::move(made);
        }
        world.addConstraint(constraint.get(), !component.enableCollision_);
        joint.constraint = std::move(constraint);
        joint.a = a;
        joint.b = b;
        ++connectedJoints;
    }

    void ConnectPending(bool report) {
        if (connectedJoints == static_cast<int>(joints.size())) return;
        for (auto& [component, joint] : joints)
            TryConnect(*joint, report);
    }

    // --- the step

    void SyncPoses() {
        std::vector<Collider*> rescaled;
        for (ColliderProxy* proxy : movedColliders.Take()) {
            if (!proxy->ref || proxy->object->IsDestroyed()) continue;
            unsigned version = proxy->object->PoseVersion();
            if (version == proxy->poseVersion) continue;
            proxy->poseVersion = version;
            if (!SameScale(proxy->object->LossyScale(), proxy->builtScale)) {
                rescaled.push_back(proxy->collider);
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
            btTransform pose = ObjectPose(*proxy->object);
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

    void WriteBack() {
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

    static bool IsTriggerObject(const btCollisionObject* object) {
        return object->getUserIndex() == physics_detail::kColliderTag &&
               static_cast<const ColliderProxy*>(object->getUserPointer())->trigger;
    }

    static ColliderProxy* Resolve(const btCollisionObject* object, int childIndex) {
        if (object->getUserIndex() == physics_detail::kColliderTag)
            return static_cast<ColliderProxy*>(object->getUserPointer());
        if (object->getUserIndex() != physics_detail::kBodyTag) return nullptr;
        auto* body = static_cast<BodyProxy*>(object->getUserPointer());
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->members.size())
            return body->members[static_cast<std::size_t>(childIndex)];
        return body->members.size() == 1 ? body->members.front() : nullptr;
    }

    static bool Live(const Ref<Collider>& collider) {
        return collider && collider->IsActiveAndEnabled() && collider->IsInWorld();
    }

    static std::uint64_t ContactKey(const ColliderProxy& a, const ColliderProxy& b) {
        std::uint64_t low = std::min(a.id, b.id);
        std::uint64_t high = std::max(a.id, b.id);
        return (low << 32) | high;
    }

    void RecordContact(const ColliderProxy& a, const ColliderProxy& b) {
        current.push_back(ContactKey(a, b));
    }

    // A trigger's standalone object against any other object of the world. A volume whose
    // object was destroyed this frame touches nothing any more, though it leaves the world
    // only at the end of the frame.
    void TriggerPair(const btCollisionObject& triggerObject, const btCollisionObject& otherObject) {
        const auto& trigger = *static_cast<const ColliderProxy*>(triggerObject.getUserPointer());
        if (!trigger.ref) return;
        const btCollisionShape& shape = *triggerObject.getCollisionShape();
        const btTransform& pose = triggerObject.getWorldTransform();
        if (otherObject.getUserIndex() == physics_detail::kColliderTag) {
            const auto& other = *static_cast<const ColliderProxy*>(otherObject.getUserPointer());
            if (!other.ref) return;
            // Two volumes that kept still since the last step overlap as they did then.
            if (trigger.movedAt < step && other.movedAt < step) {
                if (std::binary_search(contacts.begin(), contacts.end(), ContactKey(trigger, other)))
                    current.push_back(ContactKey(trigger, other));
                return;
            }
            if (ShapesOverlap(shape, pose, *otherObject.getCollisionShape(), otherObject.getWorldTransform()))
                RecordContact(trigger, other);
            return;
        }
        if (otherObject.getUserIndex() != physics_detail::kBodyTag) return;
        const auto& body = *static_cast<const BodyProxy*>(otherObject.getUserPointer());
        const btTransform& bodyPose = otherObject.getWorldTransform();
        for (std::size_t i = 0; i < body.members.size(); ++i) {
            if (!body.members[i]->ref) continue;
            btTransform memberPose = bodyPose * body.compound->getChildTransform(static_cast<int>(i));
            if (ShapesOverlap(shape, pose, *body.members[i]->shape, memberPose))
                RecordContact(trigger, *body.members[i]);
        }
    }

    void DispatchContacts() {
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());

        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
        auto previous = contacts.begin();
        for (std::uint64_t key : current) {
            while (previous != contacts.end() && *previous < key)
                ++previous;
            if (previous != contacts.end() && *previous == key) continue;
            ColliderProxy* a = byId.at(static_cast<std::uint32_t>(key >> 32));
            ColliderProxy* b = byId.at(static_cast<std::uint32_t>(key & 0xffffffffu));
            if (!a->trigger && b->trigger) std::swap(a, b);
            begun.emplace_back(a->ref, b->ref);
        }
        contacts.swap(current);

        if (begun.empty()) return;
        Engine& engine = Engine::Current();
        for (auto& [a, b] : begun) {
            if (!Live(a) || !Live(b)) continue;
            engine.RunTriggerEnter(a->GetObject(), *b);
            if (!Live(a) || !Live(b)) continue;
            engine.RunTriggerEnter(b->GetObject(), *a);
        }
    }

    // --- layers

    // Bounding-volume trees grown one leaf at a time (a level being built, objects placed
    // along a road) come out deep; rebuild them once they grew by a quarter.
    void Rebalance() {
        if (added < 64 || added * 4 < static_cast<int>(standalone.size() + bodyList.size())) return;
        broadphase.optimize();
        added = 0;
    }

    void ReaddAll() {
        for (ColliderProxy* proxy : standalone) {
            DestroyBroadphaseProxy(*proxy);
            QueueJoin(*proxy);
        }
        for (BodyProxy* proxy : bodyList) {
            RemoveFromWorld(*proxy);
            AddToWorld(*proxy);
        }
    }

    void Rebuild(Collider& collider);
};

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

// --- PhysicsWorld

namespace {
const bool kRegistered = RegisterModule(200, [](Engine&) -> std::unique_ptr<EngineModule> {
    PhysicsSettings settings;
    try {
        Resources::LoadRecord("PhysicsSettings", settings);
    } catch (const ContentError& error) {
        log::Error("{}; the physics keeps its default settings", error.what());
        settings = PhysicsSettings{};
    }
    return std::make_unique<PhysicsWorld>(settings);
});
}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>()) {
    (void)kRegistered;
    impl_->layerNames = settings.layerNames;
    impl_->world.setGravity(ToBt(settings.gravity));
    for (std::size_t i = 0; i < settings.ignoredLayerPairs.size(); ++i) {
        const std::vector<std::string>& pair = settings.ignoredLayerPairs[i];
        int a = pair.size() == 2 ? LayerIndex(pair[0]) : -1;
        int b = pair.size() == 2 ? LayerIndex(pair[1]) : -1;
        if (a < 0 || b < 0) {
            log::Error("PhysicsSettings: ignoredLayerPairs[{}] is not a pair of known layers", i);
            continue;
        }
        SetLayersCollide(a, b, false);
    }
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::CurrentModule<PhysicsWorld>();
}

void PhysicsWorld::PhysicsStep(float step) {
    if (step <= 0.0f) return;
    impl_->ConnectPending(true);
    impl_->SyncPoses();
    // After the poses: a volume rebuilt for a new scale joins again, at this step.
    impl_->JoinBroadphase();
    impl_->Rebalance();
    impl_->current.clear();
    impl_->world.stepSimulation(step, 0);
    impl_->WriteBack();
    impl_->DispatchContacts();
    ++impl_->step;
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (BodyProxy* proxy : impl_->bodyList) {
        if (proxy->dynamic && proxy->component->useGravity_) proxy->body->setGravity(ToBt(gravity));
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (impl_->masks[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
        log::Error("PhysicsWorld: layers {} and {} are not both within 0 to 31", a, b);
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        impl_->masks[a] |= 1u << b;
        impl_->masks[b] |= 1u << a;
    } else {
        impl_->masks[a] &= ~(1u << b);
        impl_->masks[b] &= ~(1u << a);
    }
    impl_->ReaddAll();
}

int PhysicsWorld::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < impl_->layerNames.size() && i < kLayerCount; ++i) {
        if (impl_->layerNames[i] == name) return static_cast<int>(i);
    }
    int number = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 0 || number >= kLayerCount)
        return -1;
    return number;
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::JointCount() const {
    return impl_->connectedJoints;
}
int PhysicsWorld::ContactCount() const {
    return static_cast<int>(impl_->contacts.size());
}

// --- colliders

void PhysicsWorld::Add(Collider& collider) {
    collider.world_ = this;
    if (collider.proxy_) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->ref = Ref<Collider>(&collider);
    proxy->object = &collider.GetObject();
    proxy->id = impl_->nextId++;
    if (!impl_->BuildShape(*proxy)) return;
    ColliderProxy& added = *proxy;
    collider.proxy_ = &added;
    impl_->byId[added.id] = &added;
    impl_->colliders.emplace(&collider, std::move(proxy));
    impl_->Attach(added);
}

void PhysicsWorld::Remove(Collider& collider) {
    collider.world_ = nullptr;
    ColliderProxy* proxy = collider.proxy_;
    if (!proxy) return;
    impl_->Detach(*proxy);
    impl_->Forget(*proxy);
}

void PhysicsWorld::Rebuild(Collider& collider) {
    if (!collider.proxy_) {
        if (collider.IsActiveAndEnabled()) Add(collider);
        return;
    }
    impl_->Rebuild(collider);
}

// --- bodies

void PhysicsWorld::Add(RigidBody& body) {
    body.world_ = this;
    if (body.proxy_) return;
    Object& object = body.GetObject();
    if (object.GetComponent<RigidBody>() != &body) {
        log::Error("'{}' has more than one RigidBody; only the first one moves it", object.Path());
        return;
    }
    auto proxy = std::make_unique<BodyProxy>();
    proxy->component = &body;
    proxy->ref = Ref<RigidBody>(&body);
    proxy->object = &object;
    proxy->dynamic = !body.isKinematic_;
    proxy->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, proxy->compound.get());
    proxy->body = std::make_unique<btRigidBody>(info);
    btTransform pose = Impl::ObjectPose(object);
    proxy->body->setWorldTransform(pose);
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->setUserPointer(proxy.get());
    proxy->body->setUserIndex(physics_detail::kBodyTag);
    proxy->poseVersion = object.PoseVersion();
    proxy->moved = &impl_->movedBodies;
    object.AddPoseListener(*proxy);
    BodyProxy& added = *proxy;
    body.proxy_ = &added;
    added.slot = static_cast<int>(impl_->bodyList.size());
    impl_->bodyList.push_back(&added);
    impl_->bodies.emplace(&body, std::move(proxy));
    // The solid colliders already in the world become the body's shape.
    for (Collider* collider : object.GetComponents<Collider>()) {
        ColliderProxy* member = collider->proxy_;
        if (!member || !Impl::JoinsBody(*member)) continue;
        impl_->DetachStandalone(*member);
        member->body = &added;
        added.members.push_back(member);
    }
    impl_->RebuildBody(added);
    impl_->ConnectPending(false);
}

void PhysicsWorld::Remove(RigidBody& body) {
    body.world_ = nullptr;
    BodyProxy* proxy = body.proxy_;
    if (!proxy) return;
    proxy->object->RemovePoseListener(*proxy);
    impl_->movedBodies.Remove(*proxy);
    impl_->DisconnectJointsOf(*proxy);
    impl_->RemoveFromWorld(*proxy);
    std::vector<ColliderProxy*> members;
    members.swap(proxy->members);
    proxy->body->setCollisionShape(nullptr);
    for (ColliderProxy* member : members) {
        member->body = nullptr;
        impl_->AttachStandalone(*member);
    }
    BodyProxy* last = impl_->bodyList.back();
    impl_->bodyList[static_cast<std::size_t>(proxy->slot)] = last;
    last->slot = proxy->slot;
    impl_->bodyList.pop_back();
    body.proxy_ = nullptr;
    impl_->bodies.erase(&body);
}

void PhysicsWorld::SetKinematic(RigidBody& body, bool kinematic) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy || proxy->dynamic == !kinematic) return;
    impl_->RemoveFromWorld(*proxy);
    proxy->dynamic = !kinematic;
    // The pose stays where the object stands now; the body starts at rest.
    btTransform pose = Impl::ObjectPose(*proxy->object);
    proxy->body->setWorldTransform(pose);
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->setLinearVelocity(btVector3(0, 0, 0));
    proxy->body->setAngularVelocity(btVector3(0, 0, 0));
    proxy->body->clearForces();
    proxy->poseVersion = proxy->object->PoseVersion();
    impl_->ApplyMassProperties(*proxy);
    impl_->AddToWorld(*proxy);
}

void PhysicsWorld::RefreshBody(RigidBody& body) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy) return;
    impl_->RemoveFromWorld(*proxy);
    impl_->ApplyMassProperties(*proxy);
    impl_->AddToWorld(*proxy);
}

void PhysicsWorld::AddImpulse(RigidBody& body, const Vec3& impulse) {
    BodyProxy* proxy = body.proxy_;
    if (!proxy || !proxy->dynamic) return;
    proxy->body->applyCentralImpulse(ToBt(impulse));
}

Vec3 PhysicsWorld::Velocity(const RigidBody& body) const {
    return body.proxy_ ? FromBt(body.proxy_->body->getLinearVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetVelocity(RigidBody& body, const Vec3& velocity) {
    if (body.proxy_ && body.proxy_->dynamic) body.proxy_->body->setLinearVelocity(ToBt(velocity));
}

Vec3 PhysicsWorld::AngularVelocity(const RigidBody& body) const {
    return body.proxy_ ? FromBt(body.proxy_->body->getAngularVelocity()) : Vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(RigidBody& body, const Vec3& velocity) {
    if (body.proxy_ && body.proxy_->dynamic) body.proxy_->body->setAngularVelocity(ToBt(velocity));
}

// --- joints

void PhysicsWorld::Add(Joint& joint) {
    joint.world_ = this;
    if (joint.proxy_) return;
    auto proxy = std::make_unique<JointProxy>();
    proxy->component = &joint;
    proxy->ref = Ref<Joint>(&joint);
    JointProxy& added = *proxy;
    joint.proxy_ = &added;
    impl_->joints.emplace(&joint, std::move(proxy));
    impl_->TryConnect(added, false);
}

void PhysicsWorld::Remove(Joint& joint) {
    joint.world_ = nullptr;
    JointProxy* proxy = joint.proxy_;
    if (!proxy) return;
    impl_->Disconnect(*proxy);
    joint.proxy_ = nullptr;
    impl_->joints.erase(&joint);
}

bool PhysicsWorld::IsConnected(const Joint& joint) const {
    return joint.proxy_ && joint.proxy_->constraint != nullptr;
}

}  // namespace engine
