// engine::SplineShape: a curve drawn in the editor, as a component. Its curve (curve 0, the
// only one a shape holds) passes through control points given in the shape object's local
// space; the object's transform carries it into the world.
//
// Content:
//   {"type": "SplineShape", "points": [[0, 0, 0], [0, 0, 50], [10, 0, 100]],
//    "closed": false, "normalizedInterpolation": true}
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/spline/spline.h"

namespace engine {

class SplineShape final : public Component {
    VELKAR_REFLECTED(SplineShape);

public:
    SplineShape() = default;

    // --- the curve's definition; changes rebuild the curve on its next use
    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);
    // Whether parameters are fractions of the arc length (see spline.h). On by default.
    bool NormalizedInterpolation() const { return normalizedInterpolation_; }
    void SetNormalizedInterpolation(bool normalized) { normalizedInterpolation_ = normalized; }

    // Curve 0 itself.
    const Spline& Curve() const;

    // --- curve 0, in the shape's local space
    // Arc length in local units.
    float Length() const { return Curve().Length(); }
    // The point at t with the shape's own interpolation setting, or with the one given.
    Vec3 PointAt(float t) const { return Curve().Point(t, normalizedInterpolation_); }
    Vec3 PointAt(float t, bool normalized) const { return Curve().Point(t, normalized); }
    // The unit direction of travel at t.
    Vec3 DirectionAt(float t) const { return Curve().Direction(t, normalizedInterpolation_); }
    Vec3 DirectionAt(float t, bool normalized) const { return Curve().Direction(t, normalized); }
    Vec3 PointAtDistance(float distance) const { return Curve().PointAtDistance(distance); }
    Vec3 DirectionAtDistance(float distance) const { return Curve().DirectionAtDistance(distance); }

    // --- the shape object's transform
    Mat4 LocalToWorld() const;
    // Curve 0 at t (shape's own setting) carried into the world.
    Vec3 WorldPointAt(float t) const;
    Vec3 WorldDirectionAt(float t) const;

    void OnCreate() override;

private:
    std::vector<Vec3> points_;
    bool closed_ = false;
    bool normalizedInterpolation_ = true;

    // Built from the fields on first use. Content writes the fields directly before the
    // shape is created, so OnCreate drops whatever was built before.
    mutable Spline curve_;
    mutable bool built_ = false;
};

}  // namespace engine
