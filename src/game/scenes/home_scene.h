#pragma once
// The home scene ("Home", build index 1): the diorama (a road of numbered level signs in the
// current theme's look, the bus at its sign), the five pages over it (the lucky wheel, the
// daily reward, the road with the play button, the ranking, the shop) with the navigation
// bar, and the HomeController that drives them.
#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Scene;
class World;
}  // namespace engine

class HomeScene {
  public:
    static constexpr int BUILD_INDEX = 1;
    static constexpr const char* NAME = "Home";
    static constexpr int SIGN_COUNT = 6;

    // Registers the builder with the world's scene manager.
    static void Register(engine::World& world);
    // Creates the scene's objects in the active scene.
    static void Build(engine::Scene& scene);

    // Where the bus stops at each sign, in the ground's space, road order.
    static const std::vector<glm::vec3>& Stops();
};
