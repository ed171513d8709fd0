// PhysicsWorld::ComponentCalls: what the physics components call on their world, and only
// they: entering and leaving it, rebuilding a volume, and a rigid body's motion. Private to
// the engine's physics.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace engine {

struct PhysicsWorld::ComponentCalls {
    static void Add(PhysicsWorld& world, Collider& collider);
    static void Remove(PhysicsWorld& world, Collider& collider);
    // After a change of the volume: rebuilds it, keeping its contacts; adds it if it was out.
    static void Rebuild(PhysicsWorld& world, Collider& collider);

    static void Add(PhysicsWorld& world, RigidBody& body);
    static void Remove(PhysicsWorld& world, RigidBody& body);
    static void SetKinematic(PhysicsWorld& world, RigidBody& body, bool kinematic);
    // After a change of mass, drag or gravity.
    static void RefreshBody(PhysicsWorld& world, RigidBody& body);
    static void AddImpulse(RigidBody& body, const Vec3& impulse);
    static Vec3 Velocity(const RigidBody& body);
    static void SetVelocity(RigidBody& body, const Vec3& velocity);
    static Vec3 AngularVelocity(const RigidBody& body);
    static void SetAngularVelocity(RigidBody& body, const Vec3& velocity);

    static void Add(PhysicsWorld& world, Joint& joint);
    static void Remove(PhysicsWorld& world, Joint& joint);
    static bool IsConnected(const Joint& joint);
};

}  // namespace engine
