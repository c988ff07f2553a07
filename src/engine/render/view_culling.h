#pragma once
// What a camera can leave out: boxes wholly outside its view volume, and the parts of a big
// mesh (the ground with its trees) that lie off screen. Pure math on the CPU, so it is checked
// headless; the renderer uses it per camera.
#include "engine/math/bounds.h"
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct IndexRange {
    uint32_t first = 0;  // first index
    uint32_t count = 0;  // indices
};

// True when the box, carried into clip space by modelViewProj, lies wholly beyond one of the
// six planes of the view volume. A box that only might show counts as shown.
bool OutsideView(const glm::mat4& modelViewProj, const Bounds& box);

// The index ranges of the parts that are not OutsideView, in order, with parts that follow one
// another in the index buffer merged into one range. Clears out first; returns how many parts
// were left out.
int VisibleParts(const std::vector<MeshPart>& parts, const glm::mat4& modelViewProj,
                 std::vector<IndexRange>& out);

}  // namespace engine
