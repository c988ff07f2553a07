#pragma once
// Small option types shared by the tween kinds.
#include <cstdint>

namespace engine {

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode {
    Fast,           // each angle takes the shorter way round (never more than 180 degrees)
    FastBeyond360,  // the angles are interpolated as given, so 0 -> 720 spins twice
};

enum class PathType {
    Linear,       // straight segments between the points
    CatmullRom,   // a smooth curve through the points, sampled per segment
    CubicBezier,  // [start,] c1, c2, end, c1, c2, end ...: each end with its two control points
};

// A set of coordinate axes (per-axis moves, locked path coordinates).
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };

constexpr Axis operator|(Axis a, Axis b) {
    return static_cast<Axis>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAxis(Axis set, int index) { return (static_cast<uint8_t>(set) >> index) & 1u; }

}  // namespace engine
