#pragma once
// Levels past the campaign made afresh, when the remote value `fresh_levels` is on: each one laid
// out by the level generator from its own number as the seed (so a retry, or another player on
// the same level, meets the same lot) and proven winnable with four slots and no boosters by the
// search before it is built. Off, levels past 20 loop through the authored maps 6 to 20.
//
// Making one takes 0.1-0.45 s of work, far too long for one frame, and the game has one thread
// (a browser gives it no other). So it is made a slice per frame: ahead, the level after the one
// being played (or, at home, the one the play button opens) with a small share of each frame;
// and while the loading screen waits for a level not made yet, with a larger share. The level
// being played and the next one are kept, so a retry builds at once.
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
    // Milliseconds of a frame given to making a level ahead, while a level is played or the
    // home screen stands, and while the loading screen waits for one.
    static constexpr double AHEAD_MS = 2.0;
    static constexpr double LOADING_MS = 6.0;

    // The level is played afresh: past the authored ones, with the remote value on.
    static bool Applies(int level);
    // Once a frame: a slice of work on the next fresh level the player will want (the current
    // one while it is not made, else the one after it). Nothing when the remote value is off.
    static void MakeAhead(const LevelSolver::Timing& timing, double ms = AHEAD_MS);
    // Works on `level` for about `ms`; true once it is made (or known not to be makeable).
    static bool Advance(int level, const LevelSolver::Timing& timing, double ms);
    // The level is made for this timing and waits to be built.
    static bool Ready(int level, const LevelSolver::Timing& timing);
    // The level's layout, proven winnable; none when no winnable one turned up among the
    // candidates (the caller then plays the loop's map). What is not made yet is made now.
    static std::optional<LevelData> Make(int level, const LevelSolver::Timing& timing);
    // Make, then built as a level layout named "Fresh" + level; null when none was made.
    static engine::GameObject* Instantiate(int level, const LevelSolver::Timing& timing);
    // Forgets every level made and the one in the making (a new run of the tests).
    static void Forget();
};
