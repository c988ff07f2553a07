#pragma once
// Proves a level winnable and finds a tap order that wins it.
//
// Analyze builds the layout in a private world and asks the physics the very questions the
// game asks: the box cast ahead of each vehicle (who stands in its way), its forward ray (does it
// reach a lot edge), the overlap box on each tunnel's release spot (who keeps a tunnel shut).
// Tunnel vehicles are asked from their release spot, where they will stand.
//
// The search then plays the board as rules over those answers: a vehicle is tappable when it is
// on the lot, nothing still on the lot stands in its way and a slot is free; it takes the first
// free slot and, once parked, the boarding chain of the game controller runs tick by tick (the
// head passenger boards the vehicle the chain points at, a full vehicle leaves its slot a few
// ticks later). The board is let settle after every tap, which is also how the checker replays
// an order through the real game.
#include "game/board/level_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameController;
class QueueController;

class LevelSolver {
  public:
    static constexpr int MAX_VEHICLES = 64;

    // One vehicle of the level, in the level's list order (the lot, then each tunnel's stock).
    struct Actor {
        int colorId = 0;
        int seats = 4;
        int tunnel = -1;        // index of its tunnel, -1 on the lot
        uint64_t blockers = 0;  // actors standing in its way (bit i = actor i)
        // Scenery in its way, no lot edge ahead, or overlapping another vehicle: never leaves.
        std::string stuck;
    };
    struct Tunnel {
        std::vector<int> actors;    // release order
        uint64_t spotBlockers = 0;  // lot vehicles standing on the release spot
        std::string stuck;          // scenery on the release spot
    };
    struct Analysis {
        std::vector<Actor> actors;
        std::vector<Tunnel> tunnels;
        std::vector<int> sequence;  // the passenger colors, in queue order
        // A tutorial level spotlights vehicle 0 and accepts no other first tap.
        bool tutorial = false;
        std::vector<std::string> problems;
    };
    // How the board times the chain: chain steps after the step that fills a vehicle before
    // the vehicle frees its slot, per slot index.
    struct Timing {
        int openSlots = 4;
        std::vector<int> ejectSteps{2, 4, 5, 7};
        bool operator==(const Timing&) const = default;
    };

    struct Result {
        bool won = false;
        std::vector<int> order;  // actor indices, in tap order
        long states = 0;         // boards visited: settled after a tap, the losing ones included
        std::string reason;      // why not, when not won
        // Passengers boarded once the board has settled after each tap (Play only).
        std::vector<int> boardedAfter;
    };

    static Analysis Analyze(const LevelData& level);
    // Depth-first search over settled boards, each board visited once.
    static Result Solve(const Analysis& analysis, const Timing& timing, long maxStates = 2000000);

    // Solve in pieces, so a frame can take a share of it and hand the rest to the next: the
    // same boards in the same order, so the same answer however it is cut. Keeps its own copy of
    // the analysis and timing.
    class Search {
      public:
        Search(const Analysis& analysis, const Timing& timing, long maxStates = 2000000);
        ~Search();
        Search(Search&&) noexcept;
        Search& operator=(Search&&) noexcept;
        // Plays up to `taps` more taps; true once the search has its answer.
        bool Run(long taps);
        bool Done() const;
        // The answer, once Done.
        const Result& Answer() const;

      private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };

    // RandomWinRate in pieces, likewise: the same games from the same seed.
    class RandomGames {
      public:
        RandomGames(const Analysis& analysis, const Timing& timing, int games, uint64_t seed,
                    double whim = 1.0, int sight = 24);
        ~RandomGames();
        RandomGames(RandomGames&&) noexcept;
        RandomGames& operator=(RandomGames&&) noexcept;
        // Plays up to `games` more games; true once all have been played.
        bool Run(int games);
        bool Done() const;
        // Share of the games won, once Done.
        double WinRate() const;

      private:
        struct Impl;
        std::unique_ptr<Impl> impl_;
    };
    // Plays an order: won, or the reason and the tap at which it went wrong.
    static Result Play(const Analysis& analysis, const Timing& timing,
                       const std::vector<int>& order);
    // The greedy player: taps a free vehicle of the head passenger's color whenever there is one
    // (the first in the list), otherwise the free vehicle whose color comes soonest in the queue.
    // It never looks further ahead, so it loses where the order of taps matters.
    static Result Greedy(const Analysis& analysis, const Timing& timing);
    // Share of games won by a player who, among the vehicles free to go, taps the one whose
    // passengers come first, except that with probability `whim` it taps any free vehicle whose
    // color stands in the queue's first `sight` places.
    static double RandomWinRate(const Analysis& analysis, const Timing& timing, int games,
                                uint64_t seed, double whim = 1.0, int sight = 24);

    // The timing of the scene: a full vehicle leaves after 0.25 s plus 0.075 s per unit of
    // distance from its slot to the head of the queue, while the chain steps every `tickFrames`
    // frames of 60 Hz.
    static Timing TimingOf(const std::vector<glm::vec3>& openSlots, glm::vec3 boardingPos,
                           int tickFrames = 5);

    // The same, read from a built gameplay scene: its first open slots and its queue.
    static Timing SceneTiming(const GameController& game, const QueueController& queue);

    // The colors the queue will show, as the level controller builds them.
    static std::vector<int> PassengerSequence(const LevelData& level);
};
