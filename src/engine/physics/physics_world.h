#pragma once
// Physics queries over the world's box colliders: ray casts, box casts (a swept oriented box),
// box overlaps and closest points, filtered by layer masks. Collision only: nothing moves by
// itself here, the queries just look at where the colliders stand at the moment they are asked.
//
// Rules the game leans on:
// - a ray whose origin lies inside a collider does not report that collider;
// - a box cast does not report colliders that already overlap the box where it starts
//   (interpenetrate it: one flush against its front blocks it at distance 0);
// - disabled colliders, colliders on inactive objects and colliders scaled to nothing are
//   invisible to every query;
// - every query sees each collider where its transform is now, even if it moved this frame.
//
// Bullet's collision world (collision only) holds the colliders, with layers as filter groups,
// and its bounding-volume tree picks the candidates a query could meet. Exact box tests then
// decide (a slab test for rays, separating axes for overlaps and for sweeps): Bullet's own ray
// and convex casts are off by up to a hundredth of a unit at box faces and corners, and its
// sweep costs about a microsecond per candidate.
//
// PhysicsWorld is a World service (World::Current().Get<PhysicsWorld>()); Physics is the static
// front door that game code uses, working on the current world.
#include "engine/core/layers.h"
#include "engine/math/ray.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

struct btBroadphaseRayCallback;

namespace engine {

class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    // Outward normal of the face that was hit.
    glm::vec3 normal{0.0f};
    // Along the cast direction: how far the ray (or the box) travelled to the hit.
    float distance = 0.0f;
};

class PhysicsWorld {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer except layer 2, "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The nearest collider along the ray within maxDistance. direction need not be unit length;
    // a zero direction finds nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity,
                                       uint32_t layerMask = kDefaultRaycastLayers);
    // Sweeps a box of halfExtents, turned by orientation, from center along direction; the first
    // collider it would touch. ignore (the caster, usually) is never reported.
    bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                 RaycastHit& hit, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                 float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                 const BoxCollider* ignore = nullptr);
    // Colliders inside, overlapping or touching the box, each once, in no particular order.
    // Near misses do not count.
    std::vector<BoxCollider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                         const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                         uint32_t layerMask = Layers::kAll,
                                         const BoxCollider* ignore = nullptr);

    // Colliders currently taking part in queries (enabled, on active objects).
    size_t ColliderCount() const;

  private:
    friend class BoxCollider;
    struct Impl;

    void Add(BoxCollider* collider);
    void Remove(BoxCollider* collider);
    // Brings every collider's box up to date with its transform; cheap when nothing moved.
    void Sync();
    // Hands callback every collider whose bounds, widened by widen, the line from origin
    // along unit (up to callback's length) passes.
    void WalkAlong(const glm::vec3& origin, const glm::vec3& unit,
                   btBroadphaseRayCallback& callback, const glm::vec3& widen);

    std::unique_ptr<Impl> impl_;
};

class Physics {
  public:
    static constexpr float kInfinity = PhysicsWorld::kInfinity;
    static constexpr uint32_t kDefaultRaycastLayers = PhysicsWorld::kDefaultRaycastLayers;

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                        const glm::vec3& direction, RaycastHit& hit,
                        const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        const BoxCollider* ignore = nullptr);
    static std::vector<BoxCollider*> OverlapBox(
        const glm::vec3& center, const glm::vec3& halfExtents,
        const glm::quat& orientation = glm::quat(1, 0, 0, 0), uint32_t layerMask = Layers::kAll,
        const BoxCollider* ignore = nullptr);
    // The point of collider nearest to point; a point inside the collider comes back unchanged.
    static glm::vec3 ClosestPoint(const BoxCollider& collider, const glm::vec3& point);
};

}  // namespace engine
