// Whether two collision shapes at their poses overlap, touching included: all a trigger
// volume needs to know, without Bullet's contact points. Convex against convex or against a
// triangle mesh; two meshes never overlap. Private to the physics world.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace engine::physics_detail {

bool ShapesOverlap(const btCollisionShape& a, const btTransform& at, const btCollisionShape& b,
                   const btTransform& bt);

}  // namespace engine::physics_detail
