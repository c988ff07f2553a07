#pragma once
// The gameplay scene ("Main", build index 2): cameras, the slot row with the VIP slot and the
// portal, the passenger queue, the three themed environments, the tutorial, the warnings and
// the board's managers, wired together. The level layout itself is loaded by GameController.
#include "game/board/level_solver.h"
#include "game/board/line_check.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

class GameplayScene {
  public:
    static constexpr int BUILD_INDEX = 2;
    static constexpr const char* NAME = "Main";

    // The paved lot the level layouts park on; nobody of the passenger line ever stands here.
    static LineCheck::Area LotArea() { return {{-8.5f, -15.5f}, {8.5f, 3.5f}}; }

    // How the built scene times the boarding chain (LevelSolver::SceneTiming of its slots and
    // queue), known before it is built: fresh levels are made for it ahead.
    static LevelSolver::Timing BoardTiming();

    // Registers the builder with the world's scene manager.
    static void Register(engine::World& world);
    // Creates the scene's objects in the active scene.
    static void Build(engine::Scene& scene);
};
