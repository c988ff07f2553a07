/*
 * Builds the drive from a lot edge to a boarding slot in two stages. GeneratePath first lists the
 * coarse corners: vehicle, staging point, road section, slot entry, slot. SmoothPath then replaces
 * each interior corner with an arc, so the list must keep its travel order and hold both neighbors
 * of every corner.
 */
#include "game/board/path_finder.h"

#include "engine/object/transform.h"
#include "game/board/boarding_slot.h"
#include "game/core/utils.h"

#include <algorithm>
#include <limits>

namespace {

// Unit vector, or zero for a vector too short to have a direction.
glm::vec3 UnitOrZero(glm::vec3 v) {
    float len = glm::length(v);
    // A corner that coincides with its neighbor gets a zero offset here, where dividing would give
    // NaN.
    return len < 0.00001f ? glm::vec3(0.0f) : v / len;
}

}  // namespace

std::vector<glm::vec3> PathFinder::GeneratePath(BoardingSlot* slot, engine::Transform* vehicle,
                                                glm::vec3 stagingPoint) const {
    if (!slot || !vehicle)
        return {};
    return GeneratePath(vehicle->Position(), stagingPoint, slot->EntryPos(),
                        slot->Transform().Position());
}

std::vector<glm::vec3> PathFinder::GeneratePath(BoardingSlot* slot,
                                                const engine::Transform& vehicle,
                                                glm::vec3 stagingPoint) const {
    if (!slot)
        return {};
    return GeneratePath(vehicle.Position(), stagingPoint, slot->EntryPos(),
                        slot->Transform().Position());
}

std::vector<glm::vec3> PathFinder::GeneratePath(glm::vec3 vehiclePos, glm::vec3 stagingPoint,
                                                glm::vec3 slotEntry, glm::vec3 slotPos) const {
    // The vehicle's position only gives the staging corner an incoming direction; SmoothPath
    // leaves it out of the result.
    std::vector<glm::vec3> route{vehiclePos, stagingPoint};
    // With several sections the whole nearest one is driven, in its stored order; a lone section
    // contributes just its first point.
    if (_waypoints.size() >= 2) {
        if (const Waypoint* section = GetClosestWaypoint(stagingPoint))
            for (const glm::vec3& p : section->Positions())
                route.push_back(p);
    } else if (_waypoints.size() == 1) {
        std::vector<glm::vec3> points = _waypoints[0].Positions();
        if (!points.empty())
            route.push_back(points[0]);
    }
    // With a pace of 3, staging at (0, 0, 0) and an entry at (2, 0, 0) are 2 apart, so the route
    // turns in through (0, 0, 2).
    if (glm::distance(slotEntry, stagingPoint) <= _minPace)
        route.push_back(slotEntry + NEAR_ENTRY_OFFSET);
    else
        route.push_back(slotEntry);
    route.push_back(slotPos);
    return SmoothPath(route);
}

const Waypoint* PathFinder::GetClosestWaypoint(glm::vec3 p) const {
    const Waypoint* best = nullptr;
    float bestDistance = 0.0f;
    for (const Waypoint& section : _waypoints) {
        std::vector<glm::vec3> points = section.Positions();
        // A section with no points left has nothing to be near to; the first entry still
        // answers when nothing else does.
        float d =
            points.empty() ? std::numeric_limits<float>::infinity() : glm::distance(points[0], p);
        if (!best || d < bestDistance) {
            // Points into _waypoints, so the answer is valid only until SetWaypoints replaces the
            // list.
            best = &section;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<glm::vec3> PathFinder::SmoothPath(const std::vector<glm::vec3>& route) const {
    if (route.size() <= 2)
        return route;
    std::vector<glm::vec3> result;
    result.reserve((route.size() - 2) * 20 + 1);
    for (size_t i = 0; i + 2 < route.size(); ++i) {
        glm::vec3 a = route[i];
        glm::vec3 b = route[i + 1];
        glm::vec3 c = route[i + 2];
        float r = _smoothRadius;
        if (glm::distance(a, b) < _minPace || glm::distance(c, b) < _minPace)
            r = TIGHT_RADIUS;
        // The arc starts and ends r away from the corner along its legs: for a (0, 0, 0), b (10,
        // 0, 0), c (10, 0, 10) and r 2, p0 is (8, 0, 0) and p2 is (10, 0, 2).
        glm::vec3 p0 = b + r * UnitOrZero(a - b);
        glm::vec3 p2 = b + r * UnitOrZero(c - b);
        for (const glm::vec3& p : Utils::SmoothCorner({p0, b, p2}))
            if (std::find(result.begin(), result.end(), p) == result.end())
                result.push_back(p);
    }
    // Added without the duplicate test, so the path ends exactly on the slot.
    result.push_back(route.back());
    return result;
}
