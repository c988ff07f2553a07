#pragma once
// Where the home diorama stands for one parity of the shown level: the bus at its sign, the
// ground turned to frame it, and the drive that takes the bus on to the next sign. The home
// scene authors two, index 0 for even and 1 for odd level numbers.
#include <glm/glm.hpp>

#include <string>

struct HomeENVData {
    glm::vec3 BusPosition{0.0f};
    // Euler angles, degrees.
    glm::vec3 BusRotation{0.0f};
    glm::vec3 GroundRotation{0.0f};
    // The drive (a state of the diorama's drive player) from this sign to the next.
    std::string Animation;
};
