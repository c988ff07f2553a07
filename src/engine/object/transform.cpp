/*
 * Derives world placement by recursing up the parent chain from local values, and converts world
 * values back to local ones when they are set. Nothing is cached, so a moved ancestor shows in the
 * next read. SetParent and DetachFromParent keep the parent pointer and the parent's child list in
 * step, and the sibling methods reorder that list. SetParent ends by telling the owner, which may
 * run callbacks.
 */
#include "engine/object/transform.h"

#include "engine/object/game_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 450 gives 90.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0)
        r += 360.0f;
    // Keep 359.99999 from showing up for what is really 0.
    if (r >= 360.0f - 1e-4f)
        r = 0.0f;
    return r;
}
}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    // Quaternion products act from right to left, so the Z turn comes first and the Y turn last.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. For R = Ry * Rx * Rz, R(1,2) = -sin(x).
    float r12 = m[2][1];
    // Rounding can push the element slightly past 1, where asin would give NaN.
    float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    // The limit is a pitch of about 89.2 degrees. Beyond it cos(x) is close to zero, and so are
    // both arguments of each atan2 here.
    if (std::fabs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw are the same axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::LocalToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    // World is parent times local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - Position();
    // A target at the object's own position gives no direction, and normalizing it would divide by
    // zero; the rotation stays as it was.
    if (glm::length(dir) < 1e-6f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 u = up;
    // An up vector along dir would make the cross product vanish, as when looking straight up with
    // the default up.
    if (std::fabs(glm::dot(dir, glm::normalize(u))) > 0.9999f)
        u = glm::vec3(0, 0, 1);
    // Columns right, up, forward make the rotation whose +Z is dir.
    glm::vec3 right = glm::normalize(glm::cross(u, dir));
    glm::vec3 realUp = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

// Both directions walk the parent chain one TRS step at a time instead of building and
// inverting 4x4 matrices: moving a thousand parented objects a frame stays cheap.
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotate, then move: with position 1, scale 2 and no rotation, local 1 on an axis
    // becomes 3.
    glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes the root's step first and this one last, the reverse of TransformPoint.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
    // A zero scale flattens the axis and cannot be undone, so the answer there is 0 instead of
    // infinity or NaN.
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // Erasing with remove keeps the order of the remaining siblings.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this)
        return;
    // Refuse to make an object its own ancestor: it would loop forever.
    if (parent && parent->IsChildOf(this))
        return;
    // Activity and world placement must be read while the old parent is still linked.
    const bool wasActive = owner_ && owner_->ActiveInHierarchy();
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (keepWorld) {
        // Both setters convert through parent_, so they have to run after it points to the new
        // parent.
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3.
        localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                                ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                ps.z != 0 ? worldScale.z / ps.z : 0.0f);
    }
    // Last, with the placement settled: OnEnable/OnDisable see the object where it now is.
    if (owner_)
        owner_->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return children_[index];
}

int Transform::SiblingIndex() const {
    if (!parent_)
        return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal, when the list is one shorter: among four children the valid places
    // are 0 to 3, and SetAsLastSibling's 4 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(parent_->ChildCount());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor)
            return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

}  // namespace engine
