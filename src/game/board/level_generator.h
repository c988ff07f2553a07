#pragma once
// Lays out levels: the campaign's files (tools/level_generator writes them) and, when the remote
// value asks for it, fresh levels past the last authored one, each from its number as a seed.
//
// Each level follows a plan (size, colors, seat mix, tunnels, how hard). A lot is built from
// bands across the lot: "V" bands of vehicles standing side by side facing up or down, "H" bands
// of rows of vehicles lying end to end facing left or right, with side tunnels in some rows.
// Nothing stands just beyond a tunnel's garage, where the block would hide it from the camera.
// Who blocks whom comes from the game's own physics (LevelSolver::Analyze). The passenger order
// follows a random order in which the lot can be cleared, with some vehicles pulled earlier so
// the player has to dig them out; colors are dealt along it. Every candidate is solved; among the
// winnable ones the generator keeps the one whose share of games won by a random-but-sensible
// player is nearest to the plan's target. A puzzle level also needs a greedy player (the head's
// color first) to lose: the order of taps matters there.
#include "game/board/level_data.h"
#include "game/board/level_solver.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LevelGenerator {
  public:
    struct Plan {
        int vehicles = 6;  // on the lot (tunnel stock comes on top)
        int colors = 3;
        std::vector<int> seats;  // drawn from uniformly
        std::string bands;       // top to bottom: V, or H2 / H3 (rows)
        int tunnels = 0;
        int stock = 0;  // vehicles per tunnel
        double winLow = 0.5, winHigh = 0.9;
        int pulls = 0;          // vehicles pulled earlier in the passenger order
        float turnDown = 0.0f;  // share of V vehicles facing down
        float turnLeft = 0.5f;  // share of H vehicles facing left
        int keys = 0;
        bool puzzle = false;  // the greedy player must lose
    };

    struct Made {
        LevelData level;
        LevelSolver::Result solved;
        double winRate = 0;  // of the random-but-sensible player
        bool greedyWon = false;
        bool onTarget = false;  // the win rate is in the plan's band (and a puzzle's greedy lost)
    };

    // How often the reference player taps on a whim instead of sensibly.
    static constexpr double WHIM = 0.3;

    // Levels 2 to 20 follow the campaign's curve; past 20 it goes on rising in steps of five, a
    // hard level at each multiple of five and a dip after it.
    static Plan PlanFor(int level);
    // The first level teaches the tap: three cars, the spotlighted one free to go.
    static LevelData FirstLevel();
    // The lot's edges and the roads from them to the slot row.
    static std::vector<PathFinderData> StandardEdges();

    // The level `level` from its own seeds: the first of `candidates` layouts on target, else the
    // nearest. None when no winnable layout was found. `report` hears each candidate.
    static std::optional<Made> Make(int level, const LevelSolver::Timing& timing,
                                    int candidates = 120,
                                    const std::function<void(const Made&)>& report = {});
    // The same with a plan of the caller's, from candidate `firstCandidate` on (the seeds still
    // come from the level's number and the candidate's).
    static std::optional<Made> Make(int level, const Plan& plan, const LevelSolver::Timing& timing,
                                    int candidates,
                                    const std::function<void(const Made&)>& report = {},
                                    int firstCandidate = 0);

    // Make in pieces, for a game that must keep drawing frames while a level is made: each Step
    // works until `until` and stops at the next place it can carry on from (after one look at a
    // lot through the physics, a few hundred taps of the search or a few random games). It
    // tries the same candidates in the same order as Make, so it makes the same level however
    // the work is cut.
    class Job {
      public:
        Job(int level, const LevelSolver::Timing& timing, int candidates = 120,
            std::function<void(const Made&)> report = {});
        ~Job();
        Job(Job&&) noexcept;
        Job& operator=(Job&&) noexcept;
        // True once the level is made (or known not to be makeable).
        bool Step(std::chrono::steady_clock::time_point until);
        bool Done() const;
        int Level() const;
        const LevelSolver::Timing& Timing() const;
        // Once Done: what Make answers.
        const std::optional<Made>& Result() const;

      private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };

    // A lot of about `vehicles` vehicles (80, 160, 320...) for measuring how cost grows: the
    // standard bands repeated down and across a lot grown to hold them, colors dealt at random.
    // Too large for the search (LevelSolver::MAX_VEHICLES), so not proven winnable.
    static LevelData LargeLot(int vehicles, uint64_t seed);
};
