// engine::Collider: the base of the collision volumes (box, sphere, capsule, triangle mesh).
//
// - A collider takes part in contacts while its component is enabled and its object is
//   active; switching it off (SetEnabled(false)) or deactivating the object takes it out of
//   every contact at once, and switching it on again starts new contacts.
// - A trigger volume (`isTrigger`) pushes nothing; when it and another collider begin to
//   overlap, every component of both objects gets OnTriggerEnter(the other collider), once
//   per new contact, after the physics step.
// - Without a rigid body on its object a collider follows its object's transform. The
//   solid convex colliders (not triggers, not meshes) of an object with a RigidBody are the
//   body's shape; triggers and meshes on such an object still follow the transform.
// - Sizes are in the object's local units: the object's world scale scales them.
// - `layer` (0 to 31) picks which other colliders it meets (PhysicsSettings). The colliders
//   of one rigid body share the layer of the first of them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderProxy;
}

class Collider : public Component {
    VELKAR_REFLECTED(Collider);

public:
    enum class ShapeKind { Box, Sphere, Capsule, Mesh };
    // The volume in the object's local frame, before the object's scale.
    struct Shape {
        ShapeKind kind = ShapeKind::Box;
        Vec3 halfExtents{0.5f};                       // box
        float radius = 0.5f;                          // sphere, capsule
        float height = 2.0f;                          // capsule, end to end
        int axis = 1;                                 // capsule: 0 = X, 1 = Y, 2 = Z
        const std::vector<Vec3>* vertices = nullptr;  // mesh
        const std::vector<int>* indices = nullptr;    // mesh: three per triangle
    };

    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // The volume's centre in the object's local frame (meshes ignore it).
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The rigid body on this collider's object, if any.
    RigidBody* AttachedRigidBody() const;
    // In the physics world now (enabled, active and with a valid shape).
    bool IsInWorld() const { return proxy_ != nullptr; }

    virtual Shape Describe() const = 0;

    void OnActivated() override;
    void OnDeactivated() override;

protected:
    // After a change of the volume: rebuilds it in the world, keeping its contacts.
    void Rebuild();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    int layer_ = 0;
    Vec3 center_{0.0f};
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace engine
