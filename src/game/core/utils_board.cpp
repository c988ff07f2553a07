// Board helpers of Utils: layout ids, corner arcs, layers.
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "game/core/configs.h"
#include "game/core/utils.h"

#include <algorithm>

std::string Utils::GetMapId(int index) {
    int map = index;
    if (index > Configs::TOTAL_LEVEL) {
        const int loop = Configs::TOTAL_LEVEL - Configs::LOOP_START;
        int r = (index - Configs::TOTAL_LEVEL) % loop;
        map = r == 0 ? Configs::TOTAL_LEVEL : r + Configs::LOOP_START;
    }
    return IntToString(map);
}

std::vector<glm::vec3> Utils::SmoothCorner(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> out;
    out.reserve(20);
    // Stepped in single precision on purpose: twenty steps land on 1 exactly through the clamp.
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::clamp(t + 0.05f, 0.0f, 1.0f);
        out.push_back(GetBezierPoint(points, t));
    }
    return out;
}

glm::vec3 Utils::GetBezierPoint(const std::vector<glm::vec3>& points, float t) {
    if (points.empty())
        return glm::vec3(0.0f);
    // A short list repeats its last point rather than reading past its end.
    const glm::vec3& p0 = points[0];
    const glm::vec3& p1 = points[std::min<size_t>(1, points.size() - 1)];
    const glm::vec3& p2 = points[std::min<size_t>(2, points.size() - 1)];
    float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

void Utils::SetLayer(engine::Transform* transform, int layer) {
    if (!transform)
        return;
    transform->GameObject()->SetLayer(layer);
    for (engine::Transform* child : transform->Children())
        SetLayer(child, layer);
}
