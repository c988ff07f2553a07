#pragma once
// Pins an interface element to a point of the 3D world: every frame (LateUpdate, after the
// board and the camera have moved) the element's pivot is put on the screen pixel where the
// camera sees the point, plus an offset in canvas units (so it scales with the interface).
// Counters over garages, labels over the slot row.
//
// The point is a target Transform's world position plus a world offset, or a fixed world
// position when there is no target. The element is hidden (a canvas group of the anchor's own
// at alpha 0 that lets the pointer through) while the point is behind the camera's near plane,
// while the target is inactive in the hierarchy, or when the target is gone; with
// SetDestroyWithTarget the element destroys itself once its target is destroyed.
//
// The camera is the main camera unless one is set.
#include "engine/object/component.h"
#include "engine/object/handle.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace engine::ui {

class CanvasGroup;
struct WorldAnchorRegistry;

class WorldAnchor : public Behaviour {
  public:
    engine::Transform* Target() const;
    // Follows this transform (null: the fixed world position).
    void SetTarget(engine::Transform* target);
    glm::vec3 WorldPosition() const { return worldPosition_; }
    // Used while no target is set.
    void SetWorldPosition(glm::vec3 position) { worldPosition_ = position; }
    glm::vec3 WorldOffset() const { return worldOffset_; }
    // Added to the target's position, in world units.
    void SetWorldOffset(glm::vec3 offset) { worldOffset_ = offset; }
    glm::vec2 Offset() const { return offset_; }
    // Added on screen, in canvas units.
    void SetOffset(glm::vec2 offset) { offset_ = offset; }
    engine::Camera* GetCamera() const;
    // Null: the main camera.
    void SetCamera(engine::Camera* camera);
    bool DestroyWithTarget() const { return destroyWithTarget_; }
    void SetDestroyWithTarget(bool on) { destroyWithTarget_ = on; }

    // The world point followed now.
    glm::vec3 AnchorPoint() const;
    // Places the element now; false when it is hidden.
    bool Place();
    // Whether the last placement showed the element.
    bool Visible() const { return visible_; }

    // Places every enabled anchor of the world (the interface pass calls it before drawing, so
    // a picture taken at another size than the screen still has its labels in place).
    static void PlaceAll(World& world);

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override { Place(); }
    void OnDisable() override;

  private:
    void SetHidden(bool hidden);

    Handle<engine::GameObject> target_;
    bool hasTarget_ = false;
    glm::vec3 worldPosition_{0.0f};
    glm::vec3 worldOffset_{0.0f};
    glm::vec2 offset_{0.0f};
    Handle<engine::Camera> camera_;
    bool destroyWithTarget_ = false;
    bool visible_ = true;
    Handle<CanvasGroup> hider_;
    WorldAnchorRegistry* registry_ = nullptr;
};

}  // namespace engine::ui
