#pragma once
// A mesh on the CPU, ready to upload: what the procedural mesh library builds and the renderer
// draws. No GPU types here, so meshes can be built and checked headless.
#include "engine/math/bounds.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// How many materials one mesh can take (a passenger: clothes and skin).
constexpr int kMaxMaterialSlots = 4;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // Linear color of a part with a fixed color (wheels, windows, the arrow); unused for
    // parts painted with a material.
    glm::vec3 color;
    // x: material slot + 1 (0 = the fixed color above), y: multiplier on the material color
    // (darker window band), z: blend towards white (lighter roof), w: glow, how far the part
    // ignores the light (the portal ring).
    glm::vec4 paint;
};

// A run of triangles lying close together and the box around them. A big mesh (the ground
// with its trees) comes in parts so a camera can leave out the ones it does not see.
struct MeshPart {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Bounds bounds;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    // The box the mesh fills at its own size.
    Bounds bounds;
    // Colors of the material slots when a renderer gives fewer materials than the mesh uses.
    std::array<glm::vec4, kMaxMaterialSlots> defaultColors{glm::vec4(1.0f), glm::vec4(1.0f),
                                                           glm::vec4(1.0f), glm::vec4(1.0f)};
    // Draw a soft dark blob on the ground under it.
    bool blobShadow = false;
    // The index buffer split into parts, one after another; empty for a mesh drawn whole.
    std::vector<MeshPart> parts;

    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
