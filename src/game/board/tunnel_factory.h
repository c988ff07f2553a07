#pragma once
// Builds a tunnel from level data: the garage block facing its heading, a mouth where the
// waiting vehicles sit (scaled to nothing by the level until released), the barrier arm, the
// counter and the release spot.
#include "game/board/vehicle_factory.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Transform;
}
class Tunnel;

class TunnelFactory {
  public:
    // position: the tunnel's mouth, local to parent; heading: yaw in degrees, the way the
    // vehicles come out; releaseSpot: where each released vehicle stands (local to parent);
    // vehicles: in release order.
    static Tunnel* Build(engine::Transform* parent, glm::vec3 position, float headingDegrees,
                         glm::vec3 releaseSpot, const std::vector<VehicleData>& vehicles);
};
