#pragma once
// An authored curve over 0..1, the profile of the lucky wheel's spin: smooth (cubic Hermite)
// between keys, each key with its time, value and slope; flat before the first key and after
// the last, so a spin's last frame, which may pass the end, lands exactly on the last value.
#include <nlohmann/json.hpp>

#include <vector>

class SpinCurve {
  public:
    struct Key {
        double time = 0;
        double value = 0;
        double slope = 0;  // value per unit of time, the same on both sides of the key
    };

    SpinCurve() = default;
    explicit SpinCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}

    double Evaluate(double t) const;
    const std::vector<Key>& Keys() const { return keys_; }

    // Reads {"keys": [{"time", "value", "slope"}, ...]} at `path`: at least two keys, times
    // rising from 0 to 1, values 0 at the start and 1 at the end (so the spin ends where it
    // aims). Throws RecordError.
    static SpinCurve Parse(const nlohmann::json& value, const std::string& path);

  private:
    std::vector<Key> keys_;
};
