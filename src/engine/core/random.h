#pragma once
// A seedable random source, so a run can be repeated from its seed.
//
// The generator is std::mt19937_64, whose output for a seed is fixed by the C++ standard; the
// mapping to ranges is our own arithmetic (the standard distributions are free to differ
// between library vendors). A seed therefore gives the same sequence on every platform.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    // Seed of Global() until SeedGlobal is called.
    static constexpr uint64_t kDefaultSeed = 0x70118e77ULL;

    explicit Random(uint64_t seed) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [minInclusive, maxExclusive), without modulo bias; min when the
    // range is empty (max <= min).
    int Range(int minInclusive, int maxExclusive);
    // Uniform float between min and max, both ends reachable; the order of the bounds does
    // not matter.
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // The raw 64-bit output of the generator.
    uint64_t Next() { return engine_(); }

    // The process-wide source the game draws from.
    static Random& Global();
    static void SeedGlobal(uint64_t seed) { Global().Seed(seed); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
