/*
 * Maps layer numbers to names and back through one fixed table, where an empty string marks an
 * unnamed layer. Several layers may share a name; lookups return the lowest.
 */
#include "engine/core/layers.h"

namespace engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount)
        names_[layer] = std::move(name);
}

int Layers::NameToLayer(const std::string& name) const {
    // Without this, an empty name would match the first unnamed slot.
    if (name.empty())
        return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < kCount ? names_[layer] : empty;
}

uint32_t Layers::GetMask(std::initializer_list<std::string> names) const {
    uint32_t mask = 0;
    for (auto& n : names)
        mask |= Bit(NameToLayer(n));
    return mask;
}

}  // namespace engine
