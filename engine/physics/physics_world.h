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
// Components register themselves while they are active; game code normally talks to the
// components, not to this class.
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

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;

    // The running engine's world, or null (no engine, or an engine without modules).
    static PhysicsWorld* Find();

    void PhysicsStep(float step) override;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    // Layers 0 to 31; by default every layer meets every layer.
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

    // --- used by the components
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void SetKinematic(RigidBody& body, bool kinematic);
    void RefreshBody(RigidBody& body);
    void AddImpulse(RigidBody& body, const Vec3& impulse);
    Vec3 Velocity(const RigidBody& body) const;
    void SetVelocity(RigidBody& body, const Vec3& velocity);
    Vec3 AngularVelocity(const RigidBody& body) const;
    void SetAngularVelocity(RigidBody& body, const Vec3& velocity);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    bool IsConnected(const Joint& joint) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
