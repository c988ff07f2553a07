#pragma once
// Sits on a collider bounding the lot. A vehicle driving out hits it with its forward ray; the
// path finder then routes it from the hit point (the staging point) through the nearest road
// section to the slot, and rounds every corner with a short quadratic arc.
#include "engine/object/component.h"
#include "game/board/waypoint.h"

#include <glm/glm.hpp>

#include <utility>
#include <vector>

namespace engine {
class Transform;
}
class BoardingSlot;

class PathFinder : public engine::Behaviour {
  public:
    // Route from the vehicle through the staging point to the slot, corners rounded. The
    // vehicle's own position is not part of the answer: it starts from where it stands.
    std::vector<glm::vec3> GeneratePath(BoardingSlot* slot, engine::Transform* vehicle,
                                        glm::vec3 stagingPoint) const;
    std::vector<glm::vec3> GeneratePath(BoardingSlot* slot, const engine::Transform& vehicle,
                                        glm::vec3 stagingPoint) const;
    // The same from plain positions: the slot's entry (mouth) and the slot itself.
    std::vector<glm::vec3> GeneratePath(glm::vec3 vehiclePos, glm::vec3 stagingPoint,
                                        glm::vec3 slotEntry, glm::vec3 slotPos) const;

    // The section whose first point is nearest to p; ties keep the earlier one. nullptr when
    // there are no sections.
    const Waypoint* GetClosestWaypoint(glm::vec3 p) const;

    // Rounds every interior corner of route with a 20-point arc; the first point is dropped
    // and the last kept. Routes of two points or fewer come back unchanged.
    std::vector<glm::vec3> SmoothPath(const std::vector<glm::vec3>& route) const;

    const std::vector<Waypoint>& Waypoints() const { return _waypoints; }
    float SmoothRadius() const { return _smoothRadius; }
    float MinPace() const { return _minPace; }

    // Authoring.
    void SetWaypoints(std::vector<Waypoint> waypoints) { _waypoints = std::move(waypoints); }
    void SetSmoothRadius(float r) { _smoothRadius = r; }
    void SetMinPace(float pace) { _minPace = pace; }

    // A staging point this close to the slot's entry turns in through a point beside the entry
    // instead, so the vehicle does not fold back on itself.
    static inline const glm::vec3 NEAR_ENTRY_OFFSET{-2.0f, 0.0f, 2.0f};
    // Corner radius used when a leg is too short for the full one.
    static constexpr float TIGHT_RADIUS = 0.5f;

  private:
    std::vector<Waypoint> _waypoints;
    float _smoothRadius = 2.0f;
    float _minPace = 3.0f;
};
