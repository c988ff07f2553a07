#pragma once
// The start scene (build index 0), loaded once per launch: it builds the persistent root, the
// GameManager with the loading screen, the connection watch and the services' managers under
// it, and the interface with its manager, and the root then loads the first playable scene.
#include "game/flow/game_manager.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

class StartScene {
  public:
    static constexpr int BUILD_INDEX = 0;
    static constexpr const char* NAME = "Load";
    static constexpr const char* ROOT_NAME = "GameManager";

    // Registers the builder with the world's scene manager; first says which scene the root
    // loads once it is made.
    static void Register(engine::World& world,
                         GameManager::FirstScene first = GameManager::FirstScene::ByProgress);
    // Creates the persistent root in the active scene.
    static GameManager* Build(engine::Scene& scene, GameManager::FirstScene first);
};
