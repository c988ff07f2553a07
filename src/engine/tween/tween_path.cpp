/*
 * Turns waypoints into a polyline and finds places on it by distance. Build clears the old data
 * and passes its points through Add, which grows samples_, lengths_ and length_ together. Evaluate
 * then searches lengths_ and blends two neighbouring samples; before a Build it returns the zero
 * vector.
 */
#include "engine/tween/tween_path.h"

#include "engine/math/spline.h"

#include <algorithm>

namespace engine {

namespace {

glm::vec3 CubicBezier(const glm::vec3& p0, const glm::vec3& c1, const glm::vec3& c2,
                      const glm::vec3& p1, float t) {
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * p1;
}

}  // namespace

void TweenPath::Add(const glm::vec3& p) {
    // Repeated points add nothing but a zero-length step; leave them out.
    if (!samples_.empty()) {
        float step = glm::length(p - samples_.back());
        if (step <= 0.0f)
            return;
        length_ += step;
    }
    // The first sample is stored at length 0, so lengths_[i] is the distance travelled to
    // samples_[i].
    samples_.push_back(p);
    lengths_.push_back(length_);
}

void TweenPath::Build(const std::vector<glm::vec3>& points, PathType type, int samplesPerSegment,
                      bool closed) {
    samples_.clear();
    lengths_.clear();
    length_ = 0.0f;
    if (points.empty())
        return;
    const int n = std::max(samplesPerSegment, 1);
    switch (type) {
        case PathType::Linear:
            for (const auto& p : points)
                Add(p);
            if (closed && points.size() > 2)
                Add(points.front());
            break;
        case PathType::CatmullRom: {
            Spline spline(points, closed, 1);
            Add(points.front());
            // k starts at 1 because a segment's start is already stored, as the front point or the
            // previous segment's end.
            for (int s = 0; s < spline.SegmentCount(); ++s)
                for (int k = 1; k <= n; ++k)
                    Add(spline.EvaluateSegment(s, static_cast<float>(k) / static_cast<float>(n)));
            break;
        }
        case PathType::CubicBezier:
            Add(points.front());
            // Segments share their end points: 7 points give i = 0 and 3, while 5 points give only
            // i = 0.
            for (size_t i = 0; i + 3 < points.size(); i += 3)
                for (int k = 1; k <= n; ++k)
                    Add(CubicBezier(points[i], points[i + 1], points[i + 2], points[i + 3],
                                    static_cast<float>(k) / static_cast<float>(n)));
            break;
    }
}

glm::vec3 TweenPath::Evaluate(float t) const {
    if (samples_.empty())
        return glm::vec3(0.0f);
    if (samples_.size() == 1 || t <= 0.0f)
        return samples_.front();
    if (t >= 1.0f)
        return samples_.back();
    float target = t * length_;
    // With lengths 0, 2, 6 and t = 0.5, target is 3, hi is 2, lo is 1 and f is (3 - 2) / 4 = 0.25.
    // Since target is not below lengths_[0], hi is at least 1 and lo cannot wrap; the min covers a
    // target that rounds up to the full length.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
    size_t hi = std::min(static_cast<size_t>(it - lengths_.begin()), samples_.size() - 1);
    size_t lo = hi - 1;
    float span = lengths_[hi] - lengths_[lo];
    float f = span > 0.0f ? (target - lengths_[lo]) / span : 0.0f;
    return glm::mix(samples_[lo], samples_[hi], f);
}

}  // namespace engine
