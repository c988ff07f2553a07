#include "engine/core/random.h"

#include <algorithm>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws below `reject` would make low values a little likelier; 2^64 - reject is a whole
    // multiple of span.
    const uint64_t reject = (0 - span) % span;
    uint64_t draw = Next();
    while (draw < reject)
        draw = Next();
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // The top 24 bits over 2^24 - 1: every float step in [0, 1] of that size, ends included,
    // and the division is exact IEEE arithmetic, so it rounds the same everywhere.
    constexpr float kMax = 16777215.0f;
    return static_cast<float>(Next() >> 40) / kMax;
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding in the line above can step just past a bound.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

Random& Random::Global() {
    static Random global(kDefaultSeed);
    return global;
}

}  // namespace engine
