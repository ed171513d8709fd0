/*
 * Caches a curve built from the reflected fields: setters and creation only mark it stale, and the
 * next query rebuilds it before the object's transform is applied.
 */
#include "engine/spline/spline_shape.h"

#include "engine/core/object.h"

VELKAR_REFLECT(engine::SplineShape) {
    type.Field<&SplineShape::points_>()
        .Field<&SplineShape::closed_>()
        .Field<&SplineShape::normalizedInterpolation_>();
}

namespace engine {

void SplineShape::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    built_ = false;
}

void SplineShape::SetClosed(bool closed) {
    closed_ = closed;
    built_ = false;
}

const Spline& SplineShape::Curve() const {
    if (!built_) {
        curve_ = Spline(points_, closed_);
        built_ = true;
    }
    // The reference is to the cached member, so a later rebuild changes what earlier callers hold.
    return curve_;
}

void SplineShape::OnCreate() {
    built_ = false;
}

Mat4 SplineShape::LocalToWorld() const {
    return GetObject().LocalToWorld();
}

Vec3 SplineShape::WorldPointAt(float t) const {
    return GetObject().TransformPoint(PointAt(t));
}

// The w of 0 keeps translation out; a zero scale can leave no length, which yields kForward.
Vec3 SplineShape::WorldDirectionAt(float t) const {
    // Through the whole matrix: a scaled shape bends its directions too.
    Vec3 direction(LocalToWorld() * Vec4(DirectionAt(t), 0.0f));
    float length = glm::length(direction);
    return length > 0.0f ? direction / length : kForward;
}

}  // namespace engine
