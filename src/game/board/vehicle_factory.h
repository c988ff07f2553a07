#pragma once
// Builds a vehicle from level data: the root (collider, layer VEHICLE) and its children
// `_model` (the body, layer VEHICLE_BODY), `_roof`, `_arrow`, `_passengerContainer`, `_trail`
// and, when asked, a key.
//
// Sizes grow with the seats (width x length, length along +z): 4 -> 1.0 x 2.0, 6 -> 1.1 x 2.6,
// 8 -> 1.2 x 3.2, 10 -> 1.3 x 3.8; all 0.9 high. The collider is that body box.
#include "engine/render/material.h"

#include <glm/glm.hpp>

namespace engine {
class Transform;
}
class Vehicle;

// What a level says about one vehicle waiting in a tunnel (position and heading come from the
// tunnel).
struct VehicleData {
    int colorId = 0;
    int seats = 4;
    bool hasKey = false;
};

class VehicleFactory {
  public:
    // parent may be nullptr (a root of the active scene). position and heading are local to
    // parent; heading is a yaw in degrees (0 faces +z).
    static Vehicle* Build(engine::Transform* parent, int colorId, int seats, glm::vec3 position,
                          float headingDegrees, bool hasKey);

    // Width, height and length of the body of a vehicle with this many seats; seat counts
    // outside 4/6/8/10 take the nearest size.
    static glm::vec3 BodySize(int seats);
    static constexpr float BODY_HEIGHT = 0.9f;

    // The body and roof material of a color: the scene's table when there is one, otherwise a
    // plain material of the board's color.
    static engine::MaterialPtr ColorMaterial(int colorId);
};
