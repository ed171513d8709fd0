#include "engine/physics/internal/shape_overlap.h"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics_detail {
namespace {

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

}  // namespace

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

}  // namespace engine::physics_detail
