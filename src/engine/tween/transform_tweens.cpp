/*
 * Each tween here reads its start value from the Transform in Startup, and Apply then computes the
 * value afresh from that start, so rounding does not build up over frames. Distance relies on the
 * start values, so it must run after Startup, the order Tween::Start keeps for speed-based tweens.
 * An ease may push progress outside 0..1: move, rotate and scale follow it past the end, jump
 * limits only its hops, and punch clamps it completely.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/object/game_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The signed difference to - from, taken the shorter way round the circle: (-180, 180].
float ShortestAngle(float from, float to) {
    // fmod keeps the sign of the difference and stays within one turn, so one correction is
    // enough: 350 to 10 gives -340, then +20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    // The equality turns -180 into +180, so a half turn always goes the positive way.
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

}  // namespace

// --- MoveTween ---

MoveTween::MoveTween(Transform& transform, const glm::vec3& to, double duration, bool local,
                     Axis axes)
    : Tween(transform.GameObject(), duration),
      transform_(&transform),
      end_(to),
      local_(local),
      axes_(axes) {}

glm::vec3 MoveTween::Read() const {
    return local_ ? transform_->LocalPosition() : transform_->Position();
}

void MoveTween::Write(const glm::vec3& p) const {
    if (local_)
        transform_->SetLocalPosition(p);
    else
        transform_->SetPosition(p);
}

void MoveTween::Startup() { start_ = Read(); }

void MoveTween::Apply(double eased) {
    glm::vec3 p = glm::mix(start_, end_, static_cast<float>(eased));
    // Left-out axes are read again at every step, since writing the start value back would undo
    // what another tween or script did to them.
    if (axes_ != Axis::All) {
        glm::vec3 now = Read();
        for (int i = 0; i < 3; ++i)
            if (!HasAxis(axes_, i))
                p[i] = now[i];
    }
    Write(p);
}

// Axes that do not move must not lengthen a speed-based tween: from the origin to (3, 4, 0) on X
// alone the distance is 3, not 5.
double MoveTween::Distance() const {
    glm::vec3 d = end_ - start_;
    for (int i = 0; i < 3; ++i)
        if (!HasAxis(axes_, i))
            d[i] = 0.0f;
    return glm::length(d);
}

// --- RotateTween ---

RotateTween::RotateTween(Transform& transform, const glm::vec3& eulerDegrees, double duration,
                         bool local, RotateMode mode)
    : Tween(transform.GameObject(), duration),
      transform_(&transform),
      local_(local),
      quaternion_(false),
      mode_(mode),
      endEuler_(eulerDegrees) {}

RotateTween::RotateTween(Transform& transform, const glm::quat& to, double duration, bool local)
    : Tween(transform.GameObject(), duration),
      transform_(&transform),
      local_(local),
      quaternion_(true),
      endQuat_(glm::normalize(to)) {}

// Fast takes the shorter way on each axis. Otherwise the plain difference is kept, so going from 0
// to 720 makes two full turns.
void RotateTween::Startup() {
    startQuat_ = local_ ? transform_->LocalRotation() : transform_->Rotation();
    if (quaternion_)
        return;
    startEuler_ = Transform::QuatToEuler(startQuat_);
    for (int i = 0; i < 3; ++i)
        delta_[i] = mode_ == RotateMode::Fast ? ShortestAngle(startEuler_[i], endEuler_[i])
                                              : endEuler_[i] - startEuler_[i];
}

// With Fast from 350 to 10 the delta is 20: halfway the angle is 360, and the end uses 10 itself
// instead of 370.
void RotateTween::Apply(double eased) {
    float e = static_cast<float>(eased);
    glm::quat q;
    if (quaternion_) {
        q = glm::slerp(startQuat_, endQuat_, e);
    } else {
        // Exactly the requested angles at the end, not the start plus a rounded delta.
        q = Transform::EulerToQuat(e == 1.0f ? endEuler_ : startEuler_ + delta_ * e);
    }
    if (local_)
        transform_->SetLocalRotation(q);
    else
        transform_->SetRotation(q);
}

// For Euler angles the axis that turns furthest sets the time: a delta of (90, 30, 0) at 45
// degrees per second takes 2 seconds.
double RotateTween::Distance() const {
    if (!quaternion_)
        return std::max({std::fabs(delta_.x), std::fabs(delta_.y), std::fabs(delta_.z)});
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // a dot rounded above 1 from making acos return NaN.
    float dot = std::min(std::fabs(glm::dot(startQuat_, endQuat_)), 1.0f);
    return glm::degrees(2.0f * std::acos(dot));
}

// --- ScaleTween ---

ScaleTween::ScaleTween(Transform& transform, const glm::vec3& to, double duration)
    : Tween(transform.GameObject(), duration), transform_(&transform), end_(to) {}

void ScaleTween::Startup() { start_ = transform_->LocalScale(); }

void ScaleTween::Apply(double eased) {
    transform_->SetLocalScale(glm::mix(start_, end_, static_cast<float>(eased)));
}

double ScaleTween::Distance() const { return glm::length(end_ - start_); }

// --- JumpTween ---

JumpTween::JumpTween(Transform& transform, const glm::vec3& to, float jumpPower, int jumps,
                     double duration, bool local)
    : Tween(transform.GameObject(), duration),
      transform_(&transform),
      end_(to),
      power_(jumpPower),
      jumps_(std::max(jumps, 1)),
      local_(local) {}

void JumpTween::Startup() {
    start_ = local_ ? transform_->LocalPosition() : transform_->Position();
}

// The hop is added to the interpolated height, so start and end may lie at different levels.
void JumpTween::Apply(double eased) {
    float e = static_cast<float>(eased);
    glm::vec3 p = glm::mix(start_, end_, e);
    // Each hop is a parabola over its share of the way: up and down again, peak at the middle.
    float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(jumps_);
    float phase = along - std::floor(along);
    if (along >= static_cast<float>(jumps_))
        phase = 0.0f;
    // The factor 4 makes the peak equal power_: with 2 jumps at e = 0.25, phase is 0.5 and 4 * 0.5
    // * 0.5 = 1.
    p.y += power_ * 4.0f * phase * (1.0f - phase);
    if (local_)
        transform_->SetLocalPosition(p);
    else
        transform_->SetPosition(p);
}

// The straight line only; the height of the hops does not count towards a speed-based duration.
double JumpTween::Distance() const { return glm::length(end_ - start_); }

// --- PunchTween ---

PunchTween::PunchTween(Transform& transform, Property property, const glm::vec3& punch,
                       double duration, int vibrato, float elasticity)
    : Tween(transform.GameObject(), duration),
      transform_(&transform),
      property_(property),
      punch_(punch),
      vibrato_(std::max(vibrato, 1)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

void PunchTween::Startup() {
    switch (property_) {
        case Property::Position: start_ = transform_->LocalPosition(); break;
        case Property::Scale: start_ = transform_->LocalScale(); break;
        case Property::Rotation: start_ = transform_->LocalEulerAngles(); break;
    }
}

// The sine makes vibrato_ half waves, every second one pointing back and scaled by elasticity_,
// while 1 - e shrinks them. With vibrato 4 and elasticity 0.5, e = 0.125 gives 0.875 of the punch
// and e = 0.375 gives -0.3125.
void PunchTween::Apply(double eased) {
    float e = std::clamp(static_cast<float>(eased), 0.0f, 1.0f);
    float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato_) * e);
    if (swing < 0.0f)
        swing *= elasticity_;
    glm::vec3 v = e >= 1.0f ? start_ : start_ + punch_ * (swing * (1.0f - e));
    switch (property_) {
        case Property::Position: transform_->SetLocalPosition(v); break;
        case Property::Scale: transform_->SetLocalScale(v); break;
        case Property::Rotation: transform_->SetLocalEulerAngles(v); break;
    }
}

double PunchTween::Distance() const { return glm::length(punch_); }

}  // namespace engine
