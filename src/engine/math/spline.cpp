/*
 * Samples the curve once when the points are set and records the running length beside the curve
 * parameter. Evaluate searches that table to turn a share of the length into a segment and a local
 * u, and EvaluateSegment computes the point from four neighbouring control points. The table is
 * valid only for the points it was built from, so changes go through SetPoints, which rebuilds it.
 */
#include "engine/math/spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Knot spacing of the centripetal form: the square root of the distance between points.
// Coincident points still get a small step so the segment stays defined.
float KnotStep(const glm::vec3& a, const glm::vec3& b) {
    // Points 4 units apart get a step of 2.
    return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

}  // namespace

Spline::Spline(std::vector<glm::vec3> points, bool closed, int samplesPerSegment) {
    SetPoints(std::move(points), closed, samplesPerSegment);
}

void Spline::SetPoints(std::vector<glm::vec3> points, bool closed, int samplesPerSegment) {
    points_ = std::move(points);
    // Closing takes at least three points; with fewer the curve stays open.
    closed_ = closed && points_.size() > 2;
    BuildTable(std::max(samplesPerSegment, 1));
}

int Spline::SegmentCount() const {
    int n = static_cast<int>(points_.size());
    if (n < 2)
        return 0;
    // Four points make three segments when open and four when closed.
    return closed_ ? n : n - 1;
}

glm::vec3 Spline::ControlPoint(int i) const {
    int n = static_cast<int>(points_.size());
    // The remainder of a negative number is negative in C++, hence the second wrap: with n = 4,
    // index -1 becomes 3.
    if (closed_)
        return points_[((i % n) + n) % n];
    // Past an open end the curve continues straight: mirror the neighbour through the end.
    if (i < 0)
        return 2.0f * points_[0] - points_[1];
    if (i >= n)
        return 2.0f * points_[n - 1] - points_[n - 2];
    return points_[i];
}

glm::vec3 Spline::EvaluateSegment(int segment, float u) const {
    if (points_.empty())
        return glm::vec3(0.0f);
    if (points_.size() == 1)
        return points_[0];
    // The early returns above guarantee at least one segment, so the clamp range is never
    // reversed.
    segment = std::clamp(segment, 0, SegmentCount() - 1);
    u = std::clamp(u, 0.0f, 1.0f);
    glm::vec3 p0 = ControlPoint(segment - 1), p1 = ControlPoint(segment);
    glm::vec3 p2 = ControlPoint(segment + 1), p3 = ControlPoint(segment + 2);
    // Returning the control points themselves at the ends makes neighbouring segments meet
    // exactly, free of rounding.
    if (u == 0.0f)
        return p1;
    if (u == 1.0f)
        return p2;
    // Barry and Goldman's pyramid over the knots t0..t3.
    float t0 = 0.0f;
    float t1 = t0 + KnotStep(p0, p1);
    float t2 = t1 + KnotStep(p1, p2);
    float t3 = t2 + KnotStep(p2, p3);
    float t = t1 + (t2 - t1) * u;
    // Each line blends two points by where t lies between their knots. As t runs from t1 to t2, a1
    // and a3 extrapolate, and the last blend gives p1 at t1 and p2 at t2.
    glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

void Spline::BuildTable(int samples) {
    params_.clear();
    lengths_.clear();
    length_ = 0.0f;
    int segments = SegmentCount();
    if (segments == 0)
        return;
    // One entry for the start plus one per sample: 3 segments of 32 samples make 97.
    params_.reserve(static_cast<size_t>(segments * samples + 1));
    lengths_.reserve(params_.capacity());
    params_.push_back(0.0f);
    lengths_.push_back(0.0f);
    glm::vec3 prev = EvaluateSegment(0, 0.0f);
    // Summed in double so that many small steps don't pile up float rounding.
    double total = 0.0;
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= samples; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(samples);
            glm::vec3 p = EvaluateSegment(s, u);
            total += glm::length(p - prev);
            prev = p;
            params_.push_back(static_cast<float>(s) + u);
            lengths_.push_back(static_cast<float>(total));
        }
    }
    length_ = static_cast<float>(total);
}

glm::vec3 Spline::Evaluate(float t) const {
    if (points_.empty())
        return glm::vec3(0.0f);
    if (points_.size() == 1 || length_ <= 0.0f)
        return points_[0];
    t = std::clamp(t, 0.0f, 1.0f);
    if (t == 1.0f)
        return closed_ ? points_.front() : points_.back();
    float target = t * length_;
    // With lengths 0, 2, 6 and params 0, 1, 2, t = 0.5 targets 3: hi is 2, f is (3 - 2) / 4 =
    // 0.25, and param 1.25 means segment 1 at u 0.25. The first length is 0, so hi is at least 1.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
    size_t hi = std::min(static_cast<size_t>(it - lengths_.begin()), lengths_.size() - 1);
    size_t lo = hi - 1;
    float span = lengths_[hi] - lengths_[lo];
    float f = span > 0.0f ? (target - lengths_[lo]) / span : 0.0f;
    float param = params_[lo] + (params_[hi] - params_[lo]) * f;
    // A param equal to the segment count becomes the last segment at u = 1.
    int segment = std::min(static_cast<int>(param), SegmentCount() - 1);
    return EvaluateSegment(segment, param - static_cast<float>(segment));
}

glm::vec3 Spline::Tangent(float t) const {
    if (length_ <= 0.0f)
        return glm::vec3(0.0f);
    // A central difference over a short stretch of curve, shifted inside at the ends.
    constexpr float h = 1e-3f;
    // At t = 0 this compares 0 with 0.002, and at t = 1 it compares 0.998 with 1.
    float a = std::clamp(t - h, 0.0f, 1.0f - 2.0f * h);
    glm::vec3 d = Evaluate(a + 2.0f * h) - Evaluate(a);
    float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f);
}

}  // namespace engine
