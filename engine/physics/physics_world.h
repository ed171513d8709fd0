// engine::PhysicsWorld: the physics facility of the running engine (Bullet underneath, kept
// out of this header). One per engine, made with the engine's modules (order 200).
//
// Each fixed step of game time (none while the time scale is 0):
//   1. colliders without a dynamic body and kinematic bodies take their objects' poses;
//   2. the world steps;
//   3. dynamic bodies write their objects' world position and rotation (parents first);
//   4. each new contact of a trigger volume with another collider is dispatched as
//      OnTriggerEnter(other) to every component of both objects (the trigger's object
//      first), in a stable order. A contact that ends and begins again is new. A collider
//      switched off or an object deactivated by an earlier handler gets no more calls.
// Components register themselves while they are active (through ComponentCalls, private to
// the engine); game code talks to the components, and to this class for the world's settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/physics/physics_settings.h"

namespace engine {

class Collider;
class RigidBody;
class Joint;

class PhysicsWorld final : public EngineModule {
public:
    static constexpr int kLayerCount = 32;
    static constexpr bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;

    // The running engine's world, or null (no engine, or an engine without modules).
    static PhysicsWorld* Find();

    void PhysicsStep(float step) override;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    // Layers 0 to 31 (another number is a misuse); by default every layer meets every layer.
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // A layer by its name in the settings, or a number written out; -1 when unknown.
    int LayerIndex(std::string_view name) const;

    // Counts for tests and benchmarks.
    int ColliderCount() const;
    int BodyCount() const;
    int JointCount() const;
    // Trigger contacts that lasted through the last step.
    int ContactCount() const;

    // What the physics components (and only they) call on their world; declared in
    // engine/physics/internal/component_calls.h.
    struct ComponentCalls;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
