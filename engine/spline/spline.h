// engine::Spline: a smooth curve through control points (centripetal Catmull-Rom), open or
// closed, with its arc length and points along it.
//
// Parameters: t runs from 0 at the first control point to 1 at the end of the curve (the last
// point of an open curve, the first point again for a closed one). With normalized
// interpolation t is the fraction of the arc length, so t = distance / Length() moves at
// constant speed; without it, t is spread evenly over the segments between control points.
// Past the ends an open curve continues in a straight line along its end direction (and
// before 0 backwards along its start direction), (t - 1) × Length() units beyond the end; a
// closed curve wraps.
//
// Units are those of the control points (the shape's local space). The curve is immutable:
// its arc-length table is built once, in the constructor.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Spline {
public:
    Spline() = default;
    // Consecutive control points closer than a millionth of a unit are merged; so is the last
    // point of a closed curve that repeats its first.
    Spline(std::vector<Vec3> points, bool closed);

    // The control points as given.
    const std::vector<Vec3>& Points() const { return given_; }
    bool Closed() const { return closed_; }
    // Pieces between control points (0 for fewer than two distinct points).
    int SegmentCount() const { return static_cast<int>(segments_.size()); }

    // Arc length in the control points' units.
    float Length() const { return length_; }

    // The point at parameter t (see the top of this file).
    Vec3 Point(float t, bool normalized = true) const;
    // The unit direction of travel at parameter t; +Z for a curve without length.
    Vec3 Direction(float t, bool normalized = true) const;
    // Both at once.
    void Evaluate(float t, bool normalized, Vec3& point, Vec3& direction) const;

    // By distance along the curve from its start (negative or past the length: continued or
    // wrapped as for t).
    Vec3 PointAtDistance(float distance) const;
    Vec3 DirectionAtDistance(float distance) const;

    // Distance along the curve at the given curve parameter (0 to 1, not normalized), and
    // the reverse: for tools that need both views.
    float DistanceAtParameter(float t) const;
    float ParameterAtDistance(float distance) const;

private:
    // One cubic piece between two control points: C(u) = a + u (b + u (c + u d)), u in [0, 1].
    struct Segment {
        Vec3 a, b, c, d;
        Vec3 At(float u) const { return a + u * (b + u * (c + u * d)); }
        Vec3 Derivative(float u) const { return b + u * (2.0f * c + u * (3.0f * d)); }
    };
    // The arc-length table samples the whole curve at global parameters U = segment + u.
    struct Sample {
        float distance;  // arc length from the start to this sample
        float u;         // global parameter, 0 to SegmentCount()
        float speed;     // |dC/dU| here, length units per unit of U
    };

    // Global parameter U (0 to SegmentCount()) at a distance within [0, length].
    float GlobalAtDistance(float distance) const;
    float DistanceAtGlobal(float u) const;
    void EvaluateGlobal(float u, Vec3* point, Vec3* direction) const;
    // Where the curve is read for a parameter: U inside the curve, plus a straight overshoot
    // (in length units, signed) past the end or before the start of an open curve.
    void Locate(float t, bool normalized, float& u, float& overshoot) const;
    Vec3 EndDirection(bool atEnd) const;
    float SpeedAt(float u) const;
    float SegmentLength(const Segment& segment, float from, float to) const;

    std::vector<Vec3> given_;
    std::vector<Vec3> points_;  // distinct control points
    bool closed_ = false;
    std::vector<Segment> segments_;
    std::vector<Sample> samples_;
    // For each stretch of kSampleSpacing along the curve, the last sample at or before its
    // start: a distance lookup is one index and a step or two forward, not a search.
    std::vector<int> sampleIndex_;
    float length_ = 0.0f;
    Vec3 startDirection_{kForward};
    Vec3 endDirection_{kForward};
};

}  // namespace engine
