#pragma once
// An oriented box that physics queries can find. Center and size are in the object's local
// space; the box in the world follows the object's position, rotation and lossy scale, so an
// object scaled to zero has a box of no size, which no query reports.
//
// The collider takes part in queries only while it is enabled and its object is active in the
// hierarchy: it joins the world's physics on enable and leaves it on disable or destroy.
#include "engine/object/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

class BoxCollider : public Behaviour {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f))
        : center_(center), size_(size) {}
    ~BoxCollider() override;

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    // Triggers are reported by queries like any other collider; the flag is for game code.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // The box as it stands in the world right now (read from the transform, never cached).
    glm::vec3 WorldCenter() const;
    glm::quat WorldRotation() const;
    // Half the world size along the box's own axes; never negative.
    glm::vec3 WorldHalfExtents() const;
    // The point of the box nearest to point; a point inside (or on) the box is returned as is.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void Unregister();

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    bool isTrigger_ = false;
    // Bumped whenever center or size change, so the physics world knows to rebuild the box.
    uint32_t shapeVersion_ = 0;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace engine
