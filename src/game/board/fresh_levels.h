#pragma once
// Levels past the campaign made afresh, when the remote value `fresh_levels` is on: each one laid
// out by the level generator from its own number as the seed (so a retry, or another player on
// the same level, meets the same lot) and proven winnable with four slots and no boosters by the
// search before it is built. Off, levels past 20 loop through the authored maps 6 to 20.
//
// Making one takes 0.05-0.5 s, done once per level number while the loading screen stands.
#include "game/board/level_data.h"
#include "game/board/level_solver.h"

#include <optional>

namespace engine {
class GameObject;
}

class FreshLevels {
  public:
    // Layouts tried before giving up on a level number.
    static constexpr int CANDIDATES = 120;

    // The level is played afresh: past the authored ones, with the remote value on.
    static bool Applies(int level);
    // The level's layout, proven winnable; none when no winnable one turned up among the
    // candidates (the caller then plays the loop's map). The last one made is kept for a retry.
    static std::optional<LevelData> Make(int level, const LevelSolver::Timing& timing);
    // Make, then built as a level layout named "Fresh" + level; null when none was made.
    static engine::GameObject* Instantiate(int level, const LevelSolver::Timing& timing);
};
