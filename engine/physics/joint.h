// engine::Joint: ties the RigidBody of its object to `connectedBody` (or to the world where
// that is none), as ragdolls are held together.
// - `anchor` is the pivot in this object's local frame; `axis` the hinge axis, or the twist
//   axis of a cone-twist joint, in the same frame.
// - The joint holds the bodies as they stand when it is first made; limits in degrees:
//   a hinge turns between `lowerLimit` and `upperLimit`; a cone-twist swings within
//   `swingSpan1` (about the frame's Z) and `swingSpan2` (about its Y) and twists within
//   `twistSpan`.
// - Joined bodies do not collide with each other unless `enableCollision` is set.
// The joint exists while it and both bodies are in the world.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct JointProxy;
}

enum class JointKind { Hinge, ConeTwist };

class Joint final : public Component {
    VELKAR_REFLECTED(Joint);

public:
    ~Joint() override;

    JointKind Kind() const { return kind_; }
    RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* body);
    void SetKind(JointKind kind);
    const Vec3& Anchor() const { return anchor_; }
    void SetAnchor(const Vec3& anchor);
    const Vec3& Axis() const { return axis_; }
    void SetAxis(const Vec3& axis);
    // Degrees, for a hinge.
    void SetHingeLimits(float lower, float upper);
    // Degrees, for a cone-twist.
    void SetConeLimits(float swingSpan1, float swingSpan2, float twistSpan);
    // Whether the constraint is live in the world now.
    bool IsConnected() const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class PhysicsWorld;
    // Remakes the constraint from the bodies' poses now.
    void Reconnect();

    JointKind kind_ = JointKind::ConeTwist;
    Ref<RigidBody> connectedBody_;
    Vec3 anchor_{0.0f};
    Vec3 axis_{1.0f, 0.0f, 0.0f};
    float lowerLimit_ = -45.0f;
    float upperLimit_ = 45.0f;
    float swingSpan1_ = 45.0f;
    float swingSpan2_ = 45.0f;
    float twistSpan_ = 20.0f;
    bool enableCollision_ = false;
    PhysicsWorld* world_ = nullptr;
    physics_detail::JointProxy* proxy_ = nullptr;
};

}  // namespace engine
