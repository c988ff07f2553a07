#pragma once
// A smooth curve through control points: a centripetal Catmull-Rom spline (it passes through
// every point, never loops or cusps between close points, and keeps sharp turns tight).
//
// Evaluate takes t in [0, 1] normalised by length: an arc-length table built with the spline
// maps t to the place that lies t x Length() along the curve, so the points at i / n are
// evenly spaced. One point gives a constant, two points a straight line.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Spline {
  public:
    Spline() = default;
    // samplesPerSegment sets the arc-length table's resolution (and so how even the spacing is).
    explicit Spline(std::vector<glm::vec3> points, bool closed = false, int samplesPerSegment = 32);

    void SetPoints(std::vector<glm::vec3> points, bool closed = false, int samplesPerSegment = 32);
    const std::vector<glm::vec3>& Points() const { return points_; }
    bool Closed() const { return closed_; }
    bool Empty() const { return points_.empty(); }

    // The point t x Length() along the curve; t is clamped to [0, 1]. The origin when empty.
    glm::vec3 Evaluate(float t) const;
    // Unit direction of travel at t; zero when the spline has no length.
    glm::vec3 Tangent(float t) const;
    float Length() const { return length_; }

    // Curve segments: point i to point i + 1 (and the last back to the first when closed).
    int SegmentCount() const;
    // The point at parameter u in [0, 1] of one segment (not normalised by length).
    glm::vec3 EvaluateSegment(int segment, float u) const;

  private:
    glm::vec3 ControlPoint(int index) const;
    void BuildTable(int samplesPerSegment);

    std::vector<glm::vec3> points_;
    bool closed_ = false;
    // Arc-length table: at sample k, the curve parameter (segment + u) and the length so far.
    std::vector<float> params_;
    std::vector<float> lengths_;
    float length_ = 0.0f;
};

}  // namespace engine
