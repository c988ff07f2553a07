#pragma once
// The vehicles a script's "vN" taps name: the level's vehicles in their order as the level
// starts, kept for the whole level. The level's own list drops each vehicle that leaves, so
// reading N from it would name a different car after every departure; the level checker's
// winning orders count from the start.
#include "engine/object/handle.h"

#include <vector>

class LevelController;
class Vehicle;

class ScriptVehicles {
  public:
    // Call every frame: takes the order of a level the first frame it is seen (a retried or
    // next level is a new one).
    void Observe(LevelController* level);
    // Vehicle n of the observed level; null when there is none or it has left.
    Vehicle* At(int n) const;

  private:
    engine::Handle<LevelController> level_;
    std::vector<engine::Handle<Vehicle>> vehicles_;
};
