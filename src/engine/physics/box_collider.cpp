/*
 * Registers an oriented box with the PhysicsWorld while its behaviour is enabled, and works out
 * the box's world placement from the transform on demand. A non-null world_ means registered, so
 * disable, destroy and the destructor can each call Unregister, and only the first one removes it.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

BoxCollider::~BoxCollider() { Unregister(); }

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ++shapeVersion_;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ++shapeVersion_;
}

glm::vec3 BoxCollider::WorldCenter() const { return Transform().TransformPoint(center_); }

glm::quat BoxCollider::WorldRotation() const { return Transform().Rotation(); }

glm::vec3 BoxCollider::WorldHalfExtents() const {
    // abs handles mirrored objects: size 2 at scale -3 gives a half extent of 3.
    return glm::abs(size_ * Transform().LossyScale()) * 0.5f;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 c = WorldCenter();
    glm::quat r = WorldRotation();
    glm::vec3 h = WorldHalfExtents();
    // In the box's own axes the nearest point is a plain clamp per axis.
    glm::vec3 local = glm::inverse(r) * (point - c);
    glm::vec3 clamped = glm::clamp(local, -h, h);
    // Inside: hand the point back untouched rather than a rotated-and-back copy of it.
    if (clamped == local)
        return point;
    return c + r * clamped;
}

void BoxCollider::OnEnable() {
    if (world_)
        return;
    world_ = &World::Current().Get<PhysicsWorld>();
    world_->Add(this);
}

void BoxCollider::OnDisable() { Unregister(); }

void BoxCollider::OnDestroy() { Unregister(); }

void BoxCollider::Unregister() {
    if (!world_)
        return;
    world_->Remove(this);
    world_ = nullptr;
}

}  // namespace engine
