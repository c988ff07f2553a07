#pragma once
// Layer numbers of the board. Vehicle roots and their colliders sit on "Vehicle" so taps and
// box casts find them; vehicle bodies draw on layer 9 and move to 7 ("Highlight") while the
// tutorial spotlights them, which only the highlight camera draws.
#include "engine/core/layers.h"
#include "game/core/configs.h"

namespace GameLayers {
constexpr int DEFAULT = 0;
constexpr int UI = 5;
constexpr int VEHICLE = 6;
constexpr int HIGHLIGHT = 7;
constexpr int VEHICLE_BODY = 9;

inline void Register(engine::Layers& layers) {
    layers.SetName(VEHICLE, Configs::LAYER_VEHICLE);
    layers.SetName(HIGHLIGHT, Configs::LAYER_HIGHLIGHT);
    layers.SetName(VEHICLE_BODY, "VehicleBody");
}
}  // namespace GameLayers
