#pragma once
// Making tweens in the current world. Every maker returns the tween for chaining settings:
//
//   Tweens::Move(car.Transform(), slot, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//   Tweens::MovePath(car.Transform(), path, 25.0f).SetSpeedBased().SetEase(Ease::Linear)
//       .SetLookAt(0.01f).SetLockPosition(Axis::Y);
//   Tweens::Fade(group, [&] { return group->Alpha(); }, [&](float a) { group->SetAlpha(a); },
//                0.0f, 0.25f).SetUpdate(true);
//
// Durations are in seconds (or a speed, with SetSpeedBased). Transform tweens target the
// transform's object. The accessor tweens target the object passed to them: pass the object
// that owns the value, so that destroying it stops the tween before the setter could touch it.
#include "engine/object/transform.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"

#include <functional>
#include <vector>

namespace engine {

class TweenManager;

class Tweens {
  public:
    // --- position ---
    static Tween& Move(Transform& t, const glm::vec3& to, float duration);
    static Tween& LocalMove(Transform& t, const glm::vec3& to, float duration);
    static Tween& MoveX(Transform& t, float x, float duration);
    static Tween& MoveY(Transform& t, float y, float duration);
    static Tween& MoveZ(Transform& t, float z, float duration);
    static Tween& LocalMoveX(Transform& t, float x, float duration);
    static Tween& LocalMoveY(Transform& t, float y, float duration);
    static Tween& LocalMoveZ(Transform& t, float z, float duration);
    // jumps hops of jumpPower height on the way to a point.
    static Tween& Jump(Transform& t, const glm::vec3& to, float jumpPower, int jumps,
                       float duration);
    static Tween& LocalJump(Transform& t, const glm::vec3& to, float jumpPower, int jumps,
                            float duration);

    // --- rotation and scale ---
    static Tween& Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                         RotateMode mode = RotateMode::Fast);
    static Tween& LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    static Tween& Rotate(Transform& t, const glm::quat& to, float duration);
    static Tween& LocalRotate(Transform& t, const glm::quat& to, float duration);
    static Tween& Scale(Transform& t, const glm::vec3& to, float duration);
    static Tween& Scale(Transform& t, float uniform, float duration);

    // --- punches (springy shakes that end where they began) ---
    static Tween& PunchPosition(Transform& t, const glm::vec3& punch, float duration,
                                int vibrato = 10, float elasticity = 1.0f);
    static Tween& PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
    static Tween& PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration,
                                int vibrato = 10, float elasticity = 1.0f);

    // --- paths ---
    // samplesPerSegment smooths curved paths (and sets how finely any path is measured).
    static PathTween& MovePath(Transform& t, std::vector<glm::vec3> points, float duration,
                               PathType type = PathType::Linear, int samplesPerSegment = 10);
    static PathTween& LocalMovePath(Transform& t, std::vector<glm::vec3> points, float duration,
                                    PathType type = PathType::Linear, int samplesPerSegment = 10);

    // --- any value through a getter and a setter ---
    static Tween& To(std::function<float()> getter, std::function<void(float)> setter, float to,
                     float duration, Object* target = nullptr);
    static Tween& To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                     const glm::vec2& to, float duration, Object* target = nullptr);
    static Tween& To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                     const glm::vec3& to, float duration, Object* target = nullptr);
    static Tween& To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                     const glm::vec4& to, float duration, Object* target = nullptr);
    // An alpha (canvas group, image, material colour) and a fill amount: float tweens by name.
    static Tween& Fade(Object* target, std::function<float()> getAlpha,
                       std::function<void(float)> setAlpha, float to, float duration);
    static Tween& Fill(Object* target, std::function<float()> getFill,
                       std::function<void(float)> setFill, float to, float duration);

    // --- timelines ---
    static engine::Sequence& Sequence();
    // Calls back after a delay (a sequence holding only the wait).
    static engine::Sequence& DelayedCall(float delay, std::function<void()> callback);

    // --- by target ---
    static int KillAll(const Object* target, bool complete = false);
    static int KillAll(const Transform& t, bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Transform& t);

    static TweenManager& Manager();
};

}  // namespace engine
