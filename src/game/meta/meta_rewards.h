#pragma once
// Pays the meta game's rewards into the saved stocks, shared by the calendar and the wheel.
#include "game/core/configs.h"

class MetaRewards {
  public:
    // Adds to the coins, stopping at the largest count a save can hold instead of wrapping.
    static void AddCoins(int amount);
    // One more of a booster.
    static void AddTool(Configs::TYPE_TOOL tool);
};
