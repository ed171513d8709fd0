#include "engine/physics/collider.h"
#include "engine/core/misuse.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/internal/component_calls.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

VELKAR_REFLECT(engine::Collider) {
    type.Field<&Collider::isTrigger_>()
        .Field<&Collider::layer_>(0, PhysicsWorld::kLayerCount - 1)
        .Field<&Collider::center_>();
}

// A collider freed while still in a world (not through the engine's destruction, which takes
// it out first) leaves it, so that the world never keeps a record of a collider that is gone.
Collider::~Collider() {
    if (world_ && proxy_) PhysicsWorld::ComponentCalls::Remove(*world_, *this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider::SetLayer(int layer) {
    VELKAR_MISUSE_IF(!PhysicsWorld::IsLayer(layer), "Collider::SetLayer: layer {} on '{}' is outside 0 to {}",
                     layer, GetObject().Path(), PhysicsWorld::kLayerCount - 1);
    if (layer_ == layer) return;
    layer_ = layer;
    Rebuild();
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    Rebuild();
}

RigidBody* Collider::AttachedRigidBody() const {
    return GetObject().GetComponent<RigidBody>();
}

void Collider::OnActivated() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) PhysicsWorld::ComponentCalls::Add(*world, *this);
}

void Collider::OnDeactivated() {
    if (world_) PhysicsWorld::ComponentCalls::Remove(*world_, *this);
}

void Collider::Rebuild() {
    if (world_) PhysicsWorld::ComponentCalls::Rebuild(*world_, *this);
}

}  // namespace engine
