#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Points closer than this are one point: a zero-length piece has no direction.
constexpr float kMergeDistance = 1e-6f;
// Arc-length samples are at most this far apart (length units). The inverse lookup between
// two samples is a cubic fitted to the speeds at both ends, so its error shrinks with the
// fourth power of the spacing: far below a thousandth of a unit at this spacing.
constexpr float kSampleSpacing = 0.5f;
constexpr int kMinSamplesPerSegment = 8;
constexpr int kMaxSamplesPerSegment = 4096;

// Five-point Gauss-Legendre rule on [-1, 1].
constexpr float kGaussNodes[5] = {0.0f, -0.5384693101056831f, 0.5384693101056831f, -0.9061798459386640f,
                                  0.9061798459386640f};
constexpr float kGaussWeights[5] = {0.5688888888888889f, 0.4786286704993665f, 0.4786286704993665f,
                                    0.2369268850561891f, 0.2369268850561891f};

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    float length = glm::length(v);
    if (!(length > 1e-12f) || !std::isfinite(length)) return fallback;
    return v / length;
}

}  // namespace

Spline::Spline(std::vector<Vec3> points, bool closed) : given_(std::move(points)), closed_(closed) {
    for (const Vec3& point : given_) {
        if (points_.empty() || glm::distance(points_.back(), point) >= kMergeDistance)
            points_.push_back(point);
    }
    if (closed_ && points_.size() > 1 && glm::distance(points_.back(), points_.front()) < kMergeDistance) {
        points_.pop_back();
    }
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;

    // Control point i, with the open curve's ends extended by mirrored phantom points so the
    // first and last pieces bend no more than their neighbours ask.
    auto at = [&](int i) -> Vec3 {
        if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
        if (i < 0) return 2.0f * points_[0] - points_[1];
        if (i >= n)
            return 2.0f * points_[static_cast<std::size_t>(n - 1)] - points_[static_cast<std::size_t>(n - 2)];
        return points_[static_cast<std::size_t>(i)];
    };

    const int segmentCount = closed_ ? n : n - 1;
    segments_.reserve(static_cast<std::size_t>(segmentCount));
    for (int i = 0; i < segmentCount; ++i) {
        Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Centripetal knot spacing: the square root of the chord length. It never overshoots
        // into loops or cusps between close points, which the uniform spacing does.
        float d1 = std::sqrt(glm::distance(p1, p2));
        float d0 = std::sqrt(glm::distance(p0, p1));
        float d2 = std::sqrt(glm::distance(p2, p3));
        if (d0 < 1e-4f) d0 = d1;
        if (d2 < 1e-4f) d2 = d1;
        // Tangents with respect to the knot parameter, rescaled to u in [0, 1].
        Vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
        Vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
        Segment segment;
        segment.a = p1;
        segment.b = m1;
        segment.c = -3.0f * p1 - 2.0f * m1 + 3.0f * p2 - m2;
        segment.d = 2.0f * p1 + m1 - 2.0f * p2 + m2;
        segments_.push_back(segment);
    }

    // The arc-length table: each segment sampled evenly in u, its first sample repeated at
    // the start of the next segment (the speed in u jumps there).
    float distance = 0.0f;
    for (int i = 0; i < segmentCount; ++i) {
        const Segment& segment = segments_[static_cast<std::size_t>(i)];
        float rough = SegmentLength(segment, 0.0f, 1.0f);
        int count = static_cast<int>(std::ceil(rough / kSampleSpacing));
        count = std::clamp(count, kMinSamplesPerSegment, kMaxSamplesPerSegment);
        float step = 1.0f / static_cast<float>(count);
        samples_.push_back({distance, static_cast<float>(i), glm::length(segment.Derivative(0.0f))});
        for (int k = 1; k <= count; ++k) {
            float from = static_cast<float>(k - 1) * step;
            float to = k == count ? 1.0f : static_cast<float>(k) * step;
            distance += SegmentLength(segment, from, to);
            samples_.push_back({distance, static_cast<float>(i) + to, glm::length(segment.Derivative(to))});
        }
    }
    length_ = distance;

    int buckets = static_cast<int>(length_ / kSampleSpacing) + 1;
    sampleIndex_.resize(static_cast<std::size_t>(buckets));
    std::size_t next = 0;
    for (int b = 0; b < buckets; ++b) {
        float start = static_cast<float>(b) * kSampleSpacing;
        while (next + 1 < samples_.size() && samples_[next + 1].distance <= start)
            ++next;
        sampleIndex_[static_cast<std::size_t>(b)] = static_cast<int>(next);
    }

    startDirection_ =
        SafeNormalize(segments_.front().Derivative(0.0f), SafeNormalize(at(1) - at(0), kForward));
    endDirection_ = SafeNormalize(segments_.back().Derivative(1.0f),
                                  SafeNormalize(at(segmentCount) - at(segmentCount - 1), kForward));
}

float Spline::SegmentLength(const Segment& segment, float from, float to) const {
    float half = 0.5f * (to - from);
    float middle = 0.5f * (to + from);
    float sum = 0.0f;
    for (int k = 0; k < 5; ++k)
        sum += kGaussWeights[k] * glm::length(segment.Derivative(middle + half * kGaussNodes[k]));
    return sum * half;
}

float Spline::GlobalAtDistance(float distance) const {
    if (samples_.empty()) return 0.0f;
    if (!(distance > 0.0f)) return samples_.front().u;
    if (distance >= length_) return samples_.back().u;
    // The pair of samples around the distance: lo.distance <= distance < hi.distance.
    std::size_t bucket =
        std::min(static_cast<std::size_t>(distance / kSampleSpacing), sampleIndex_.size() - 1);
    std::size_t index = static_cast<std::size_t>(sampleIndex_[bucket]);
    while (index + 2 < samples_.size() && samples_[index + 1].distance <= distance)
        ++index;
    const Sample& lo = samples_[index];
    const Sample& hi = samples_[index + 1];
    float span = hi.distance - lo.distance;
    float du = hi.u - lo.u;
    if (!(span > 0.0f) || !(du > 0.0f)) return lo.u;
    float x = (distance - lo.distance) / span;
    // U(distance) between the samples: a cubic with dU/ds = 1 / speed at both ends. Slopes
    // kept within [0, 3] keep it monotonic (and safe near a standstill of the curve).
    auto slope = [&](float speed) {
        if (!(speed > 1e-9f)) return 1.0f;
        return std::clamp(span / (speed * du), 0.0f, 3.0f);
    };
    float m0 = slope(lo.speed);
    float m1 = slope(hi.speed);
    float x2 = x * x;
    float x3 = x2 * x;
    float h = (x3 - 2.0f * x2 + x) * m0 + (-2.0f * x3 + 3.0f * x2) + (x3 - x2) * m1;
    return lo.u + du * std::clamp(h, 0.0f, 1.0f);
}

float Spline::DistanceAtGlobal(float u) const {
    if (samples_.empty()) return 0.0f;
    auto after = std::upper_bound(samples_.begin(), samples_.end(), u,
                                  [](float value, const Sample& sample) { return value < sample.u; });
    if (after == samples_.begin()) return 0.0f;
    if (after == samples_.end()) return length_;
    const Sample& lo = *(after - 1);
    int index = std::min(static_cast<int>(lo.u), SegmentCount() - 1);
    const Segment& segment = segments_[static_cast<std::size_t>(index)];
    float base = static_cast<float>(index);
    return lo.distance + SegmentLength(segment, lo.u - base, std::min(u - base, 1.0f));
}

void Spline::EvaluateGlobal(float u, Vec3* point, Vec3* direction) const {
    int index = std::clamp(static_cast<int>(std::floor(u)), 0, SegmentCount() - 1);
    const Segment& segment = segments_[static_cast<std::size_t>(index)];
    float local = std::clamp(u - static_cast<float>(index), 0.0f, 1.0f);
    if (point) *point = segment.At(local);
    if (direction) {
        Vec3 derivative = segment.Derivative(local);
        if (glm::length(derivative) > 1e-6f) {
            *direction = glm::normalize(derivative);
        } else {
            // A standstill inside a piece: look at the neighbourhood instead.
            float before = std::max(local - 1e-3f, 0.0f);
            float after = std::min(local + 1e-3f, 1.0f);
            *direction = SafeNormalize(segment.At(after) - segment.At(before), startDirection_);
        }
    }
}

void Spline::Locate(float t, bool normalized, float& u, float& overshoot) const {
    overshoot = 0.0f;
    if (std::isnan(t)) t = 0.0f;
    const float segments = static_cast<float>(SegmentCount());
    if (closed_) {
        if (std::isinf(t)) t = 0.0f;
        t -= std::floor(t);
        if (t >= 1.0f) t = 0.0f;
    } else if (t > 1.0f) {
        overshoot = (t - 1.0f) * length_;
        t = 1.0f;
    } else if (t < 0.0f) {
        overshoot = t * length_;
        t = 0.0f;
    }
    u = normalized ? GlobalAtDistance(t * length_) : t * segments;
}

void Spline::Evaluate(float t, bool normalized, Vec3& point, Vec3& direction) const {
    if (segments_.empty()) {
        point = points_.empty() ? Vec3(0.0f) : points_.front();
        direction = kForward;
        return;
    }
    float u = 0.0f;
    float overshoot = 0.0f;
    Locate(t, normalized, u, overshoot);
    if (overshoot > 0.0f) {
        point = segments_.back().At(1.0f) + endDirection_ * overshoot;
        direction = endDirection_;
    } else if (overshoot < 0.0f) {
        point = segments_.front().At(0.0f) + startDirection_ * overshoot;
        direction = startDirection_;
    } else {
        EvaluateGlobal(u, &point, &direction);
    }
}

Vec3 Spline::Point(float t, bool normalized) const {
    if (segments_.empty()) return points_.empty() ? Vec3(0.0f) : points_.front();
    float u = 0.0f;
    float overshoot = 0.0f;
    Locate(t, normalized, u, overshoot);
    if (overshoot > 0.0f) return segments_.back().At(1.0f) + endDirection_ * overshoot;
    if (overshoot < 0.0f) return segments_.front().At(0.0f) + startDirection_ * overshoot;
    Vec3 point;
    EvaluateGlobal(u, &point, nullptr);
    return point;
}

Vec3 Spline::Direction(float t, bool normalized) const {
    Vec3 point;
    Vec3 direction;
    Evaluate(t, normalized, point, direction);
    return direction;
}

Vec3 Spline::PointAtDistance(float distance) const {
    if (!(length_ > 0.0f)) return Point(0.0f);
    return Point(distance / length_, true);
}

Vec3 Spline::DirectionAtDistance(float distance) const {
    if (!(length_ > 0.0f)) return Direction(0.0f);
    return Direction(distance / length_, true);
}

float Spline::DistanceAtParameter(float t) const {
    if (segments_.empty()) return 0.0f;
    float u = 0.0f;
    float overshoot = 0.0f;
    Locate(t, false, u, overshoot);
    if (overshoot > 0.0f) return length_ + overshoot;
    if (overshoot < 0.0f) return overshoot;
    return DistanceAtGlobal(u);
}

float Spline::ParameterAtDistance(float distance) const {
    if (segments_.empty() || !(length_ > 0.0f)) return 0.0f;
    if (std::isnan(distance)) distance = 0.0f;
    float fraction = distance / length_;
    if (closed_) {
        if (std::isinf(fraction)) return 0.0f;
        fraction -= std::floor(fraction);
        if (fraction >= 1.0f) fraction = 0.0f;
    } else if (fraction > 1.0f || fraction < 0.0f) {
        return fraction;
    }
    return GlobalAtDistance(fraction * length_) / static_cast<float>(SegmentCount());
}

}  // namespace engine
