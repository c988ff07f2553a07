#pragma once
// The tweens that act on a Transform: move, rotate, scale, jump and punch. Their target is the
// transform's object, so destroying the object kills them and KillAll(object) stops them.
// Use the Tweens factory to make them.
#include "engine/object/transform.h"
#include "engine/tween/tween.h"

namespace engine {

// Position, world or local; with an axis set only those coordinates move, the others follow
// whatever else moves the object.
class MoveTween : public Tween {
  public:
    MoveTween(Transform& transform, const glm::vec3& to, double duration, bool local,
              Axis axes = Axis::All);

  protected:
    void Startup() override;
    void Apply(double eased) override;
    double Distance() const override;

  private:
    glm::vec3 Read() const;
    void Write(const glm::vec3& p) const;

    Transform* transform_;
    glm::vec3 start_{0.0f};
    glm::vec3 end_;
    bool local_;
    Axis axes_;
};

// Rotation to Euler angles (degrees, see RotateMode) or to a quaternion, world or local.
class RotateTween : public Tween {
  public:
    RotateTween(Transform& transform, const glm::vec3& eulerDegrees, double duration, bool local,
                RotateMode mode);
    RotateTween(Transform& transform, const glm::quat& to, double duration, bool local);

  protected:
    void Startup() override;
    void Apply(double eased) override;
    double Distance() const override;

  private:
    Transform* transform_;
    bool local_;
    bool quaternion_;
    RotateMode mode_ = RotateMode::Fast;
    glm::vec3 startEuler_{0.0f}, endEuler_{0.0f}, delta_{0.0f};
    glm::quat startQuat_{1, 0, 0, 0}, endQuat_{1, 0, 0, 0};
};

// Local scale.
class ScaleTween : public Tween {
  public:
    ScaleTween(Transform& transform, const glm::vec3& to, double duration);

  protected:
    void Startup() override;
    void Apply(double eased) override;
    double Distance() const override;

  private:
    Transform* transform_;
    glm::vec3 start_{1.0f};
    glm::vec3 end_;
};

// Travels to a point in hops: the horizontal coordinates and the height move with the ease
// while each of the jumps adds a parabola of the given height on top (so it lands exactly).
class JumpTween : public Tween {
  public:
    JumpTween(Transform& transform, const glm::vec3& to, float jumpPower, int jumps,
              double duration, bool local);

  protected:
    void Startup() override;
    void Apply(double eased) override;
    double Distance() const override;

  private:
    Transform* transform_;
    glm::vec3 start_{0.0f};
    glm::vec3 end_;
    float power_;
    int jumps_;
    bool local_;
};

// A springy shake around the start value that dies away and ends where it began: the first
// swing goes along punch, vibrato swings in all, elasticity (0..1) sets how far the swings
// back overshoot the start.
class PunchTween : public Tween {
  public:
    enum class Property { Position, Scale, Rotation };
    PunchTween(Transform& transform, Property property, const glm::vec3& punch, double duration,
               int vibrato, float elasticity);

  protected:
    void Startup() override;
    void Apply(double eased) override;
    double Distance() const override;

  private:
    Transform* transform_;
    Property property_;
    glm::vec3 punch_;
    glm::vec3 start_{0.0f};
    int vibrato_;
    float elasticity_;
};

}  // namespace engine
