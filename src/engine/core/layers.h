#pragma once
// The 32 object layers and their names. Queries and cameras filter by bit masks built here.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    Layers();
    void SetName(int layer, std::string name);
    // -1 when no layer has the name.
    int NameToLayer(const std::string& name) const;
    const std::string& LayerToName(int layer) const;
    // Mask of the named layers; unknown names add nothing.
    uint32_t GetMask(std::initializer_list<std::string> names) const;
    static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

  private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
