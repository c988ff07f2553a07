#pragma once
// The shape a path tween follows: the waypoints turned into a dense polyline (straight, a
// Catmull-Rom curve or cubic Bezier segments, sampled per segment) with a length table, so a
// place along it is found by the fraction of its length.
#include "engine/tween/tween_types.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class TweenPath {
  public:
    // For CubicBezier, points are start, c1, c2, end, c1, c2, end ...; a trailing partial group
    // is ignored. closed joins the end back to the start (not for Bezier paths).
    void Build(const std::vector<glm::vec3>& points, PathType type, int samplesPerSegment,
               bool closed);

    // The place t x Length() along the path, t clamped to [0, 1].
    glm::vec3 Evaluate(float t) const;
    float Length() const { return length_; }
    const std::vector<glm::vec3>& Samples() const { return samples_; }

  private:
    void Add(const glm::vec3& p);

    std::vector<glm::vec3> samples_;
    std::vector<float> lengths_;
    float length_ = 0.0f;
};

}  // namespace engine
