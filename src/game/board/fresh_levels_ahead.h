#pragma once
// On the game's persistent root: gives the next fresh level's making a small share of every
// frame while a level is played or the home screen stands (FreshLevels::MakeAhead). Behind the
// loading screen the board makes what it waits for itself, with a larger share.
#include "engine/object/component.h"
#include "game/board/level_solver.h"

class FreshLevelsAhead : public engine::Behaviour {
  public:
    // The timing of the board the levels are made for (known before the board is built).
    void SetTiming(const LevelSolver::Timing& timing) { _timing = timing; }

  protected:
    void Update() override;

  private:
    LevelSolver::Timing _timing;
};
