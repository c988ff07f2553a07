#pragma once
// The builders behind MeshLibrary, one per kind of mesh (internal to the renderer).
#include "engine/math/bounds.h"
#include "engine/render/mesh_data.h"

namespace engine::shapes {

MeshData VehicleBody(int seats);
MeshData VehicleRoof(int seats);
MeshData Arrow();
MeshData Passenger();
MeshData Slot(bool vip);
MeshData ParkSign();
MeshData Lock();
MeshData Tunnel();
MeshData Barrier();
MeshData Portal();
MeshData Key();
MeshData Coin();
MeshData RoadSign();
MeshData Emoji(int index);
MeshData UnitBox();
// A flat round plate of diameter 1 and thickness 0.04, centred (material 0).
MeshData Disc();
// A flat white plate of diameter 1 (top at y 0.02) with a dark rim and one of kEmblemShapes
// dark shapes on it, numbered from 0 (any number is taken modulo the count).
inline constexpr int kEmblemShapes = 10;
MeshData Emblem(int shape);
// theme 0 meadow, 1 snow, 2 desert; lot is the paved area.
MeshData Ground(int theme, const Bounds& lot);
// One decoration of a theme (a tree, a snowy pine, a rock), standing on the ground at the origin.
MeshData Decor(int theme);

}  // namespace engine::shapes
