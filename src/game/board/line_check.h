#pragma once
// Whether the passenger line looks right at this instant: every passenger standing in it stands
// at its place or is walking toward it, and none stands on the lot. The level checker asks this
// every frame of every level it plays; the pool and spawn tests ask it too.
#include <glm/glm.hpp>

#include <string>

class QueueController;

class LineCheck {
  public:
    // The lot's area on the ground (x and z), which the line never crosses.
    struct Area {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        bool Contains(glm::vec3 p) const {
            return p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y;
        }
    };

    // Empty when the line is sound, otherwise what is wrong with the first passenger that is not.
    static std::string FirstFault(const QueueController& queue, const Area& lot);
};
