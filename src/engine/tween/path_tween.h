#pragma once
// Moves a transform along waypoints. Linear and Catmull-Rom paths start from where the object
// stands when the tween starts, then pass through the points; a Bezier path given as
// [start, c1, c2, end, ...] starts at its first point (given without it, at the object).
// The motion is even along the path's length, shaped by the ease.
//
// Options (before it starts):
//   SetLookAt(0.01f)          the object turns to face the point 1 % of the path further on;
//                             its facing axis is +Z unless another is given (-Z backs along)
//   SetLockPosition(Axis::Y)  those coordinates stay as they were at the start
//   SetClosed()               the path returns to its first point
#include "engine/object/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_path.h"

#include <vector>

namespace engine {

class PathTween : public TweenOf<PathTween> {
  public:
    PathTween(Transform& transform, std::vector<glm::vec3> points, double duration, PathType type,
              int samplesPerSegment, bool local);

    PathTween& SetLookAt(float lookAhead, const glm::vec3& facingAxis = {0, 0, 1},
                         const glm::vec3& up = {0, 1, 0});
    PathTween& SetLockPosition(Axis axes);
    PathTween& SetClosed(bool closed = true);

    // The path as built when the tween started (empty before).
    const TweenPath& Path() const { return path_; }

  protected:
    void Startup() override;
    void Apply(double eased) override;
    double Distance() const override { return path_.Length(); }

  private:
    glm::vec3 At(float t) const;

    Transform* transform_;
    std::vector<glm::vec3> points_;
    PathType type_;
    int samples_;
    bool local_;
    bool closed_ = false;
    float lookAhead_ = -1.0f;  // off
    glm::vec3 facing_{0, 0, 1};
    glm::vec3 up_{0, 1, 0};
    glm::quat facingInverse_{1, 0, 0, 0};
    Axis lock_ = Axis::None;
    glm::vec3 start_{0.0f};
    TweenPath path_;
};

}  // namespace engine
