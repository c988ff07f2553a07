/*
 * Carries a transform along a path and can turn it to face where it is going. Startup reads the
 * starting position and builds the path from the options set so far, so those must be set
 * beforehand. Apply then turns eased progress into a point through At, writes the position and,
 * with look-ahead on, derives a rotation from a second point.
 */
#include "engine/tween/path_tween.h"

#include "engine/core/log.h"
#include "engine/object/game_object.h"

#include <cmath>

namespace engine {

namespace {

// The rotation that turns +Z to dir with up kept as near as possible (as Transform::LookAt).
glm::quat LookRotation(glm::vec3 dir, glm::vec3 up) {
    dir = glm::normalize(dir);
    // With up almost parallel to dir the cross product below would shrink towards zero and give no
    // usable right axis.
    if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    return glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir));
}

constexpr float kMinStep = 1e-6f;

}  // namespace

PathTween::PathTween(Transform& transform, std::vector<glm::vec3> points, double duration,
                     PathType type, int samplesPerSegment, bool local)
    : TweenOf<PathTween>(transform.GameObject(), duration),
      transform_(&transform),
      points_(std::move(points)),
      type_(type),
      samples_(samplesPerSegment),
      local_(local) {}

PathTween& PathTween::SetLookAt(float lookAhead, const glm::vec3& facingAxis, const glm::vec3& up) {
    lookAhead_ = lookAhead;
    // Axes too short to normalize fall back to +Z and +Y.
    facing_ = glm::length(facingAxis) > kMinStep ? glm::normalize(facingAxis) : glm::vec3(0, 0, 1);
    up_ = glm::length(up) > kMinStep ? glm::normalize(up) : glm::vec3(0, 1, 0);
    return *this;
}

PathTween& PathTween::SetLockPosition(Axis axes) {
    lock_ = axes;
    return *this;
}

PathTween& PathTween::SetClosed(bool closed) {
    closed_ = closed;
    return *this;
}

void PathTween::Startup() {
    start_ = local_ ? transform_->LocalPosition() : transform_->Position();
    std::vector<glm::vec3> points;
    points.reserve(points_.size() + 1);
    bool fromHere = true;
    if (type_ == PathType::CubicBezier) {
        // Four points are a start plus one c1, c2, end group; three lack the start, so the
        // object's position is put in front.
        if (points_.size() % 3 == 1)
            fromHere = false;
        if (points_.size() % 3 == 2 || points_.size() < 3)
            Log::Warn(
                "Path tween: a Bezier path needs groups of c1, c2, end; extra points ignored");
    }
    if (fromHere)
        points.push_back(start_);
    points.insert(points.end(), points_.begin(), points_.end());
    path_.Build(points, type_, samples_, closed_);
    points_.clear();
    points_.shrink_to_fit();
    // Undoes the facing axis: it turns facing_ back to +Z, which the look rotation in Apply then
    // turns to the path direction.
    facingInverse_ = glm::inverse(LookRotation(facing_, up_));
}

// Locked axes are overwritten here, so look directions ignore them too: with Y locked the object
// turns without tilting.
glm::vec3 PathTween::At(float t) const {
    glm::vec3 p = path_.Evaluate(t);
    for (int i = 0; i < 3; ++i)
        if (HasAxis(lock_, i))
            p[i] = start_[i];
    return p;
}

void PathTween::Apply(double eased) {
    float t = static_cast<float>(eased);
    glm::vec3 p = At(t);
    if (local_)
        transform_->SetLocalPosition(p);
    else
        transform_->SetPosition(p);
    if (lookAhead_ < 0.0f || path_.Length() <= 0.0f)
        return;

    float ahead = t + lookAhead_;
    // On a closed path 0.995 + 0.01 wraps to 0.005, looking across the seam.
    if (closed_ && ahead > 1.0f)
        ahead -= std::floor(ahead);
    glm::vec3 dir = At(ahead) - p;
    // At the very end there is nothing ahead: keep facing along the last stretch.
    if (glm::length(dir) < kMinStep)
        dir = p - At(t - lookAhead_);
    // No direction either way, so the present rotation stays.
    if (glm::length(dir) < kMinStep)
        return;
    glm::quat q = LookRotation(dir, up_) * facingInverse_;
    if (local_)
        transform_->SetLocalRotation(q);
    else
        transform_->SetRotation(q);
}

}  // namespace engine
