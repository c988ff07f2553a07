#include "engine/render/view_culling.h"

namespace engine {

bool OutsideView(const glm::mat4& modelViewProj, const Bounds& box) {
    // Per plane (x, y and z against -w and +w): how many corners lie beyond it.
    int beyond[6] = {};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            box.center + box.extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                 i & 4 ? 1.0f : -1.0f);
        const glm::vec4 c = modelViewProj * glm::vec4(corner, 1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            beyond[axis * 2] += c[axis] < -c.w ? 1 : 0;
            beyond[axis * 2 + 1] += c[axis] > c.w ? 1 : 0;
        }
    }
    for (int n : beyond)
        if (n == 8)
            return true;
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
