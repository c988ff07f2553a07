#include "engine/render/view_culling.h"

#include <cmath>

namespace engine {

bool OutsideView(const glm::mat4& modelViewProj, const Bounds& box) {
    // The box in clip space: its centre and its three half-edges. A corner is the centre plus
    // or minus each half-edge, so along any plane the farthest corner inward lies the sum of
    // the half-edges' absolute reaches from the centre: the box is wholly beyond the plane
    // when even that corner is.
    const glm::vec4 c = modelViewProj * glm::vec4(box.center, 1.0f);
    const glm::vec4 half[3] = {modelViewProj[0] * box.extents.x, modelViewProj[1] * box.extents.y,
                               modelViewProj[2] * box.extents.z};
    for (int axis = 0; axis < 3; ++axis) {
        // -w <= p: distance w + p; p <= w: distance w - p.
        for (float side : {1.0f, -1.0f}) {
            float reach = c.w + side * c[axis];
            for (const glm::vec4& h : half)
                reach += std::abs(h.w + side * h[axis]);
            if (reach < 0.0f)
                return true;
        }
    }
    return false;
}

int VisibleParts(const std::vector<MeshPart>& parts, const glm::mat4& modelViewProj,
                 std::vector<IndexRange>& out) {
    out.clear();
    int left = 0;
    for (const MeshPart& part : parts) {
        if (part.indexCount == 0)
            continue;
        if (OutsideView(modelViewProj, part.bounds)) {
            ++left;
            continue;
        }
        if (!out.empty() && out.back().first + out.back().count == part.firstIndex)
            out.back().count += part.indexCount;
        else
            out.push_back({part.firstIndex, part.indexCount});
    }
    return left;
}

}  // namespace engine
