/*
 * Makes tweens for the current world and finds or kills them by target. A maker picks the tween
 * class and its arguments, and Manager().Add builds the tween, keeps ownership and hands back a
 * reference for chaining. Fade and Fill go through To, and DelayedCall through Sequence. The kill
 * and query calls forward to the same manager, with a Transform first swapped for its object. No
 * state is kept here.
 */
#include "engine/tween/tweens.h"

#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween.h"

namespace engine {

// Looked up again on each call, so a tween lands in the world that is current at that moment.
// Switching worlds between making a tween and killing it would send the kill to another manager.
TweenManager& Tweens::Manager() { return World::Current().Get<TweenManager>(); }

// The last argument is the only difference from LocalMove: false for Move, true for the local
// form.
Tween& Tweens::Move(Transform& t, const glm::vec3& to, float duration) {
    return Manager().Add<MoveTween>(t, to, duration, false);
}

Tween& Tweens::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    return Manager().Add<MoveTween>(t, to, duration, true);
}

// The zeros only fill the vector; Axis::X marks x as the coordinate to move. Without the axis this
// would read as a move to (x, 0, 0).
Tween& Tweens::MoveX(Transform& t, float x, float duration) {
    return Manager().Add<MoveTween>(t, glm::vec3(x, 0, 0), duration, false, Axis::X);
}

Tween& Tweens::MoveY(Transform& t, float y, float duration) {
    return Manager().Add<MoveTween>(t, glm::vec3(0, y, 0), duration, false, Axis::Y);
}

Tween& Tweens::MoveZ(Transform& t, float z, float duration) {
    return Manager().Add<MoveTween>(t, glm::vec3(0, 0, z), duration, false, Axis::Z);
}

// Same as MoveX but with the local flag set; the flag comes before the axis.
Tween& Tweens::LocalMoveX(Transform& t, float x, float duration) {
    return Manager().Add<MoveTween>(t, glm::vec3(x, 0, 0), duration, true, Axis::X);
}

Tween& Tweens::LocalMoveY(Transform& t, float y, float duration) {
    return Manager().Add<MoveTween>(t, glm::vec3(0, y, 0), duration, true, Axis::Y);
}

Tween& Tweens::LocalMoveZ(Transform& t, float z, float duration) {
    return Manager().Add<MoveTween>(t, glm::vec3(0, 0, z), duration, true, Axis::Z);
}

Tween& Tweens::Jump(Transform& t, const glm::vec3& to, float jumpPower, int jumps, float duration) {
    return Manager().Add<JumpTween>(t, to, jumpPower, jumps, duration, false);
}

Tween& Tweens::LocalJump(Transform& t, const glm::vec3& to, float jumpPower, int jumps,
                         float duration) {
    return Manager().Add<JumpTween>(t, to, jumpPower, jumps, duration, true);
}

// The mode matters for large angles: from 0 to 270, Fast turns back by 90 degrees, while
// FastBeyond360 turns the whole 270.
Tween& Tweens::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode) {
    return Manager().Add<RotateTween>(t, eulerDegrees, duration, false, mode);
}

Tween& Tweens::LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                           RotateMode mode) {
    return Manager().Add<RotateTween>(t, eulerDegrees, duration, true, mode);
}

// Takes no RotateMode, since a quaternion holds an orientation and no count of turns.
Tween& Tweens::Rotate(Transform& t, const glm::quat& to, float duration) {
    return Manager().Add<RotateTween>(t, to, duration, false);
}

Tween& Tweens::LocalRotate(Transform& t, const glm::quat& to, float duration) {
    return Manager().Add<RotateTween>(t, to, duration, true);
}

Tween& Tweens::Scale(Transform& t, const glm::vec3& to, float duration) {
    return Manager().Add<ScaleTween>(t, to, duration);
}

// Spreads the one factor over the three axes, so 2 becomes (2, 2, 2).
Tween& Tweens::Scale(Transform& t, float uniform, float duration) {
    return Manager().Add<ScaleTween>(t, glm::vec3(uniform), duration);
}

// The three punches share PunchTween; the Property value selects what is shaken, and the remaining
// arguments pass through in the same order.
Tween& Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                             float elasticity) {
    return Manager().Add<PunchTween>(t, PunchTween::Property::Position, punch, duration, vibrato,
                                     elasticity);
}

Tween& Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                          float elasticity) {
    return Manager().Add<PunchTween>(t, PunchTween::Property::Scale, punch, duration, vibrato,
                                     elasticity);
}

Tween& Tweens::PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration,
                             int vibrato, float elasticity) {
    return Manager().Add<PunchTween>(t, PunchTween::Property::Rotation, punchDegrees, duration,
                                     vibrato, elasticity);
}

// The points come by value and are moved on, so a caller passing a temporary pays for no copy
// here. Returning PathTween rather than Tween keeps path settings such as SetLookAt within reach
// of the chain.
PathTween& Tweens::MovePath(Transform& t, std::vector<glm::vec3> points, float duration,
                            PathType type, int samplesPerSegment) {
    return Manager().Add<PathTween>(t, std::move(points), duration, type, samplesPerSegment, false);
}

PathTween& Tweens::LocalMovePath(Transform& t, std::vector<glm::vec3> points, float duration,
                                 PathType type, int samplesPerSegment) {
    return Manager().Add<PathTween>(t, std::move(points), duration, type, samplesPerSegment, true);
}

// The getter runs when the tween starts, not here, so both accessors must stay usable after this
// call returns. With a null target there is no object whose destruction could stop the tween, so
// whatever they capture must outlive it.
Tween& Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration, Object* target) {
    return Manager().Add<ValueTween<float>>(std::move(getter), std::move(setter), to, duration,
                                            target);
}

// The vector overloads differ only in the ValueTween type; the type of the end value must match
// what the getter returns and the setter takes.
Tween& Tweens::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                  const glm::vec2& to, float duration, Object* target) {
    return Manager().Add<ValueTween<glm::vec2>>(std::move(getter), std::move(setter), to, duration,
                                                target);
}

Tween& Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                  const glm::vec3& to, float duration, Object* target) {
    return Manager().Add<ValueTween<glm::vec3>>(std::move(getter), std::move(setter), to, duration,
                                                target);
}

Tween& Tweens::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                  const glm::vec4& to, float duration, Object* target) {
    return Manager().Add<ValueTween<glm::vec4>>(std::move(getter), std::move(setter), to, duration,
                                                target);
}

// The target comes first here but last in To. The float accessors select the float overload, and
// the alpha is not clamped on the way.
Tween& Tweens::Fade(Object* target, std::function<float()> getAlpha,
                    std::function<void(float)> setAlpha, float to, float duration) {
    return To(std::move(getAlpha), std::move(setAlpha), to, duration, target);
}

Tween& Tweens::Fill(Object* target, std::function<float()> getFill,
                    std::function<void(float)> setFill, float to, float duration) {
    return To(std::move(getFill), std::move(setFill), to, duration, target);
}

// The type needs its engine:: prefix because inside this class the plain name Sequence means this
// function.
engine::Sequence& Tweens::Sequence() { return Manager().Add<engine::Sequence>(); }

// The sequence holds just the interval, and the callback hangs on its completion. Ending it
// without completing, as the manager's KillAll() does, means the callback does not run.
engine::Sequence& Tweens::DelayedCall(float delay, std::function<void()> callback) {
    return Sequence().AppendInterval(delay).OnComplete(std::move(callback));
}

int Tweens::KillAll(const Object* target, bool complete) {
    return Manager().KillAll(target, complete);
}

// Transform tweens are filed under the transform's object, so that object is the key. This also
// reaches accessor tweens, such as a Fade, that were given the same object as target.
int Tweens::KillAll(const Transform& t, bool complete) {
    return Manager().KillAll(t.GameObject(), complete);
}

bool Tweens::IsTweening(const Object* target) { return Manager().IsTweening(target); }

bool Tweens::IsTweening(const Transform& t) { return Manager().IsTweening(t.GameObject()); }

}  // namespace engine
