#pragma once
// One road section from a lot edge towards the slots: the points in driving order. The first
// point names the section when a path finder picks the one nearest to a staging point.
#include "engine/object/game_object.h"
#include "engine/object/handle.h"

#include <glm/glm.hpp>

#include <vector>

struct Waypoint {
    std::vector<engine::Handle<engine::GameObject>> Pos;

    // World positions of the points that still exist, in driving order.
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        out.reserve(Pos.size());
        for (const auto& p : Pos)
            if (p)
                out.push_back(p->Transform().Position());
        return out;
    }
};
