#include "engine/spline/spline.h"
#include "support/expect_near.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

using velkar_test::ExpectNear;

// A winding road of about 200 units with bends of different tightness and a hill.
std::vector<Vec3> WindingRoad() {
    return {{0, 0, 0},    {0, 0, 30},   {12, 0, 55},  {-8, 2, 80}, {-10, 4, 95},
            {15, 3, 120}, {25, 0, 140}, {20, 0, 165}, {0, 0, 175}, {-5, 0, 190}};
}

// The curve measured the slow way: a fine polyline over the raw parameter.
struct Reference {
    std::vector<Vec3> points;
    std::vector<double> distances;

    explicit Reference(const Spline& spline, int steps = 200000) {
        for (int i = 0; i <= steps; ++i) {
            points.push_back(spline.Point(static_cast<float>(i) / static_cast<float>(steps), false));
            double step = i == 0 ? 0.0 : glm::distance(points[i], points[i - 1]);
            distances.push_back((i == 0 ? 0.0 : distances.back()) + step);
        }
    }
    double Length() const { return distances.back(); }
    Vec3 AtDistance(double d) const {
        auto it = std::lower_bound(distances.begin(), distances.end(), d);
        if (it == distances.begin()) return points.front();
        if (it == distances.end()) return points.back();
        std::size_t i = static_cast<std::size_t>(it - distances.begin());
        double f = (d - distances[i - 1]) / (distances[i] - distances[i - 1]);
        return glm::mix(points[i - 1], points[i], static_cast<float>(f));
    }
};

TEST(Spline, StraightRoadIsTravelledAtExactlyTheDistanceAskedForAndContinuesStraight) {
    // Uneven spacing: the raw parameter would run fast on the long piece.
    Spline road({{0, 0, 0}, {0, 0, 10}, {0, 0, 100}}, false);
    EXPECT_NEAR(road.Length(), 100.0f, 1e-3f);
    for (float t : {-0.5f, -0.01f, 0.0f, 0.1f, 0.25f, 0.5f, 0.99f, 1.0f, 1.0001f, 1.5f, 3.0f}) {
        SCOPED_TRACE(t);
        ExpectNear(road.Point(t), {0, 0, 100 * t}, 1e-3f);
        ExpectNear(road.Direction(t), kForward, 1e-4f);
    }
    // The raw parameter is spread over the pieces: half-way is the middle control point.
    ExpectNear(road.Point(0.5f, false), {0, 0, 10}, 1e-4f);
    EXPECT_NEAR(road.DistanceAtParameter(0.5f), 10.0f, 1e-3f);
    EXPECT_NEAR(road.ParameterAtDistance(10.0f), 0.5f, 1e-4f);
}

TEST(Spline, ArcLengthNormalizationIsAccurateOnAWindingRoad) {
    Spline road(WindingRoad(), false);
    Reference reference(road);
    EXPECT_NEAR(road.Length(), reference.Length(), 1e-3 * reference.Length());
    EXPECT_GT(road.Length(), 195.0f);

    float worst = 0.0f;
    for (float d = 0.0f; d <= road.Length(); d += 0.37f) {
        worst = std::max(worst, glm::distance(road.PointAtDistance(d), reference.AtDistance(d)));
    }
    // A fraction of a unit is the promise; the curve does far better.
    EXPECT_LT(worst, 0.02f);

    // Equal steps of t are equal steps along the road.
    for (float d = 0.0f; d + 1.0f <= road.Length(); d += 7.0f) {
        float step = glm::distance(road.Point(d / road.Length()), road.Point((d + 1.0f) / road.Length()));
        EXPECT_NEAR(step, 1.0f, 0.01f) << "at " << d;
    }
}

TEST(Spline, PassesThroughEveryControlPoint) {
    std::vector<Vec3> points = WindingRoad();
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        Spline curve(points, closed);
        for (std::size_t k = 0; k < points.size(); ++k) {
            float t = static_cast<float>(k) / static_cast<float>(curve.SegmentCount());
            ExpectNear(curve.Point(t, false), points[k], 1e-3f);
            ExpectNear(curve.PointAtDistance(curve.DistanceAtParameter(t)), points[k], 0.01f);
        }
    }
}

TEST(Spline, OpenCurveContinuesAlongItsEndDirections) {
    Spline road(WindingRoad(), false);
    const float length = road.Length();
    Vec3 end = road.Point(1.0f);
    Vec3 endDirection = road.Direction(1.0f);
    ExpectNear(end, WindingRoad().back(), 1e-3f);
    // The end direction is the way the road was going.
    ExpectNear(endDirection, glm::normalize(end - road.Point(1.0f - 0.01f / length)), 1e-3f);
    ExpectNear(road.Point(1.0f + 5.0f / length), end + 5.0f * endDirection, 1e-3f);
    ExpectNear(road.Direction(1.0f + 5.0f / length), endDirection, 1e-6f);
    ExpectNear(road.PointAtDistance(length + 0.01f), end + 0.01f * endDirection, 1e-4f);

    Vec3 start = road.Point(0.0f);
    Vec3 startDirection = road.Direction(0.0f);
    ExpectNear(road.Point(-3.0f / length), start - 3.0f * startDirection, 1e-3f);
    EXPECT_NEAR(road.DistanceAtParameter(1.5f), 1.5f * length, 1e-2f);
}

TEST(Spline, ClosedCurveWraps) {
    std::vector<Vec3> ring;
    for (int i = 0; i < 8; ++i) {
        float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
        ring.push_back({10.0f * std::cos(angle), 0.0f, 10.0f * std::sin(angle)});
    }
    Spline loop(ring, true);
    EXPECT_EQ(loop.SegmentCount(), 8);
    EXPECT_NEAR(loop.Length(), 2.0f * 3.14159265f * 10.0f, 0.01f * 62.8f);
    ExpectNear(loop.Point(1.0f), ring[0], 1e-3f);
    for (float t : {0.1f, 0.25f, 0.6f}) {
        SCOPED_TRACE(t);
        ExpectNear(loop.Point(t + 1.0f), loop.Point(t), 1e-3f);
        ExpectNear(loop.Point(t + 3.0f), loop.Point(t), 1e-3f);
        ExpectNear(loop.Point(t - 1.0f), loop.Point(t), 1e-3f);
        ExpectNear(loop.Direction(t + 2.0f), loop.Direction(t), 1e-3f);
    }
    // The seam is smooth: the direction just before it matches the one just after.
    ExpectNear(loop.Direction(0.9999f), loop.Direction(0.0f), 1e-2f);
    EXPECT_NEAR(loop.ParameterAtDistance(loop.Length() * 1.25f),
                loop.ParameterAtDistance(loop.Length() * 0.25f), 1e-4f);

    // Repeating the first point at the end changes nothing.
    std::vector<Vec3> repeated = ring;
    repeated.push_back(ring[0]);
    Spline same(repeated, true);
    EXPECT_EQ(same.SegmentCount(), 8);
    EXPECT_NEAR(same.Length(), loop.Length(), 1e-4f);
}

TEST(Spline, DegenerateInputsGiveUsableAnswers) {
    Spline empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    ExpectNear(empty.Point(0.5f), Vec3(0.0f), 0.0f);
    ExpectNear(empty.Direction(0.5f), kForward, 0.0f);

    Spline single({{1, 2, 3}}, false);
    EXPECT_EQ(single.Length(), 0.0f);
    ExpectNear(single.Point(2.0f), {1, 2, 3}, 0.0f);
    ExpectNear(single.PointAtDistance(5.0f), {1, 2, 3}, 0.0f);

    // Repeated points are one point: no zero-length piece, no NaN.
    Spline repeated({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}}, false);
    EXPECT_EQ(repeated.SegmentCount(), 1);
    EXPECT_NEAR(repeated.Length(), 5.0f, 1e-4f);
    ExpectNear(repeated.Point(0.5f), {2.5f, 0, 0}, 1e-4f);
    ExpectNear(repeated.Direction(0.0f), kRight, 1e-5f);

    // A parameter that is not a number (a distance over a zero length) reads as the start.
    Spline line({{0, 0, 0}, {0, 0, 4}}, false);
    ExpectNear(line.Point(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0}, 0.0f);
    ExpectNear(single.Point(std::numeric_limits<float>::quiet_NaN()), {1, 2, 3}, 0.0f);
    Spline loop({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, true);
    Vec3 far = loop.Point(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.z));
}

}  // namespace
}  // namespace engine
