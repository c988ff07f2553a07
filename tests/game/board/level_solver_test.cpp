#include "game/board/level_solver.h"

#include "board_fixture.h"
#include "game/board/level_controller.h"

#include <gtest/gtest.h>

namespace {

using Actor = LevelSolver::Actor;

// A board of plain rules: vehicles by color and seats, who blocks whom, the queue's colors.
LevelSolver::Analysis Rules(std::vector<Actor> actors, std::vector<int> sequence) {
    LevelSolver::Analysis a;
    a.actors = std::move(actors);
    a.sequence = std::move(sequence);
    return a;
}

std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto [color, count] : runs)
        out.insert(out.end(), count, color);
    return out;
}

const LevelSolver::Timing kTiming{};

Actor Car(int color, int seats = 4, int tunnel = -1, uint64_t blockers = 0) {
    Actor a;
    a.colorId = color;
    a.seats = seats;
    a.tunnel = tunnel;
    a.blockers = blockers;
    return a;
}

TEST(LevelSolverRulesTest, FourSlotsHoldingVehiclesTheHeadCannotBoardLoseTheLevel) {
    // Five cars; the queue wants the fifth car's color first.
    auto a = Rules({Car(0), Car(1), Car(2), Car(3), Car(4)},
                   Repeat({{4, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    LevelSolver::Result wrong = LevelSolver::Play(a, kTiming, {0, 1, 2, 3, 4});
    EXPECT_FALSE(wrong.won);
    EXPECT_EQ(wrong.reason, "tap 4: every open slot is stuck");
    // Three parked and waiting still leave a slot for the car the head wants.
    LevelSolver::Result right = LevelSolver::Play(a, kTiming, {0, 1, 2, 4, 3});
    EXPECT_TRUE(right.won) << right.reason;
    // The fifth car boards its four, then the three waiting cars fill up.
    EXPECT_EQ(right.boardedAfter, (std::vector<int>{0, 0, 0, 16, 20}));

    LevelSolver::Result found = LevelSolver::Solve(a, kTiming);
    ASSERT_TRUE(found.won);
    EXPECT_TRUE(LevelSolver::Play(a, kTiming, found.order).won);
}

TEST(LevelSolverRulesTest, ABlockedVehicleWaitsForItsBlockersToLeave) {
    // Car 1 stands in front of car 0, which the queue wants first.
    auto a = Rules({Car(0, 4, -1, 0b10), Car(1)}, Repeat({{0, 4}, {1, 4}}));
    EXPECT_EQ(LevelSolver::Play(a, kTiming, {0, 1}).reason, "tap 1: vehicle 0 cannot go");
    EXPECT_TRUE(LevelSolver::Play(a, kTiming, {1, 0}).won);
    // A vehicle that can never leave makes the level unwinnable.
    a.actors[1].stuck = "scenery ahead";
    LevelSolver::Result r = LevelSolver::Solve(a, kTiming);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.reason, "no winning order");
}

TEST(LevelSolverRulesTest, TunnelStockComesOutOneAtATimeOnceItsSpotIsClear) {
    // Car 0 covers the release spot of a tunnel holding cars 1 and 2.
    auto a = Rules({Car(0), Car(1, 4, 0), Car(2, 4, 0)}, Repeat({{2, 4}, {1, 4}, {0, 4}}));
    LevelSolver::Tunnel tunnel;
    tunnel.actors = {1, 2};
    tunnel.spotBlockers = 0b1;
    a.tunnels.push_back(tunnel);
    EXPECT_EQ(LevelSolver::Play(a, kTiming, {1, 0, 2}).reason, "tap 1: vehicle 1 cannot go");
    EXPECT_EQ(LevelSolver::Play(a, kTiming, {0, 2, 1}).reason, "tap 2: vehicle 2 cannot go");
    EXPECT_TRUE(LevelSolver::Play(a, kTiming, {0, 1, 2}).won);
}

TEST(LevelSolverRulesTest, TheTutorialAcceptsOnlyTheSpotlightedVehicleFirst) {
    auto a = Rules({Car(0), Car(1)}, Repeat({{1, 4}, {0, 4}}));
    a.tutorial = true;
    EXPECT_EQ(LevelSolver::Play(a, kTiming, {1, 0}).reason, "tap 1: vehicle 1 cannot go");
    EXPECT_TRUE(LevelSolver::Play(a, kTiming, {0, 1}).won);
    // A spotlighted vehicle that is blocked leaves the player no first tap at all.
    a.actors[0].blockers = 0b10;
    EXPECT_FALSE(LevelSolver::Solve(a, kTiming).won);
}

TEST(LevelSolverRulesTest, SequenceFollowsTheListOrderThroughTheScramble) {
    LevelData level;
    level.vehicles = {{{0, 0}, 0, 0, 4}, {{2, 0}, 0, 1, 4}};
    level.tunnels.push_back({{5, 0}, 0, {5, 2}, {{7, 4}}, 1});
    // The tunnel's car joins the list after the first lot car.
    EXPECT_EQ(LevelSolver::PassengerSequence(level), [] {
        std::vector<int> v = Repeat({{0, 4}, {7, 4}, {1, 4}});
        LevelController::ShuffleData(v, {3, 5});
        return v;
    }());
}

TEST(LevelSolverRulesTest, TheGreedyPlayerLosesWhereTheOrderOfTapsMatters) {
    // Two slots. Cars 0 and 1 are both of the head's color; car 1 stands in front of car 2,
    // whose color comes next. Taking car 0 (the first of the head's color) first leaves car 2
    // shut in: car 3 and then car 1 fill both slots while the head wants car 2's color.
    const LevelSolver::Timing twoSlots{2, {2, 4}};
    auto puzzle = Rules({Car(0), Car(0), Car(1, 4, -1, 0b10), Car(2)},
                        Repeat({{0, 4}, {1, 4}, {2, 4}, {0, 4}}));
    // The same board with car 2 in the open: any order of the head's colors wins.
    auto plain = Rules({Car(0), Car(0), Car(1), Car(2)}, puzzle.sequence);
    struct Case {
        const char* name;
        const LevelSolver::Analysis& board;
        bool greedyWins;
        std::vector<int> greedyOrder;
    };
    const Case cases[] = {
        {"plain", plain, true, {0, 2, 3, 1}},
        {"puzzle", puzzle, false, {0, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelSolver::Result greedy = LevelSolver::Greedy(c.board, twoSlots);
        EXPECT_EQ(greedy.won, c.greedyWins) << greedy.reason;
        EXPECT_EQ(greedy.order, c.greedyOrder);
        // A careful player wins either way; on the puzzle the search tries the greedy way
        // first and has to back up.
        const LevelSolver::Result found = LevelSolver::Solve(c.board, twoSlots);
        ASSERT_TRUE(found.won);
        EXPECT_TRUE(LevelSolver::Play(c.board, twoSlots, found.order).won);
        EXPECT_EQ(found.states > static_cast<long>(found.order.size()), !c.greedyWins)
            << found.states << " boards for " << found.order.size() << " taps";
    }
    EXPECT_EQ(LevelSolver::Greedy(puzzle, twoSlots).reason, "tap 3: every open slot is stuck");
}

TEST(LevelSolverRulesTest, TheSearchAndTheRandomGamesCutInPiecesGiveTheWholeAnswer) {
    // A board the search has to back up on, and one it wins straight away.
    const LevelSolver::Timing twoSlots{2, {2, 4}};
    auto puzzle = Rules({Car(0), Car(0), Car(1, 4, -1, 0b10), Car(2), Car(1), Car(0, 6)},
                        Repeat({{0, 4}, {1, 4}, {2, 4}, {0, 4}, {1, 4}, {0, 6}}));
    auto plain = Rules({Car(0), Car(1), Car(2)}, Repeat({{0, 4}, {1, 4}, {2, 4}}));
    for (const LevelSolver::Analysis* board : {&puzzle, &plain}) {
        const LevelSolver::Result whole = LevelSolver::Solve(*board, twoSlots);
        LevelSolver::Search search(*board, twoSlots);
        int pieces = 0;
        while (!search.Run(1))
            ++pieces;
        EXPECT_GT(pieces, 0);
        EXPECT_EQ(search.Answer().won, whole.won);
        EXPECT_EQ(search.Answer().order, whole.order);
        EXPECT_EQ(search.Answer().states, whole.states);

        const double rate = LevelSolver::RandomWinRate(*board, twoSlots, 50, 9, 0.5);
        LevelSolver::RandomGames games(*board, twoSlots, 50, 9, 0.5);
        while (!games.Run(3)) {
        }
        EXPECT_EQ(games.WinRate(), rate);
    }
    // A search stopped by its limit says so, cut or whole.
    LevelSolver::Search limited(puzzle, twoSlots, 2);
    while (!limited.Run(1)) {
    }
    EXPECT_FALSE(limited.Answer().won);
    EXPECT_EQ(limited.Answer().reason, LevelSolver::Solve(puzzle, twoSlots, 2).reason);
}

// --- the physics questions ---------------------------------------------------------------------

class LevelSolverAnalyzeTest : public ::testing::Test {
  protected:
    static LevelData Lot() {
        LevelData level;
        level.swapRange = {0, 0};
        level.pathFinders.push_back({"Top", {0, 0, 3.75f}, {17, 2, 0.5f}, 0, 2, 3, {}});
        level.pathFinders.push_back({"Left", {-8.75f, 0, -6}, {0.5f, 2, 22}, 0, 2, 3, {}});
        return level;
    }
};

TEST_F(LevelSolverAnalyzeTest, BlockersWaysOutAndTunnelSpots) {
    LevelData level = Lot();
    level.vehicles = {
        {{0, -2}, 0, 0, 4},      // 0: free, straight up
        {{0, -6}, 0, 1, 4},      // 1: behind 0
        {{0.6f, -10}, 0, 2, 6},  // 2: behind 1 and 0 (its width overlaps their lane)
        {{3, -2}, 90, 3, 4},     // 3: faces right, where there is no edge
        {{-4, -2}, 270, 4, 4},   // 4: faces left, to the left edge
        {{-4, -9.5f}, 0, 5, 4},  // 5: on the tunnel's release spot
    };
    // A tunnel below car 5's lane, releasing upwards onto car 5's spot.
    level.tunnels.push_back({{-4, -12}, 0, {-4, -9.5f}, {{6, 4}, {7, 8}}});
    LevelSolver::Analysis a = LevelSolver::Analyze(level);
    ASSERT_EQ(a.actors.size(), 8u);
    EXPECT_TRUE(a.problems.empty());
    EXPECT_EQ(a.actors[0].blockers, 0u);
    EXPECT_EQ(a.actors[1].blockers, 0b1u);
    EXPECT_EQ(a.actors[2].blockers, 0b11u);
    EXPECT_EQ(a.actors[3].stuck, "no lot edge ahead");
    EXPECT_TRUE(a.actors[4].stuck.empty());
    EXPECT_EQ(a.actors[4].blockers, 0u);
    // The tunnel's cars are asked from the spot: car 5, standing on it, is not in their way;
    // car 4, lying across their lane further up, is.
    EXPECT_EQ(a.actors[6].tunnel, 0);
    EXPECT_EQ(a.actors[6].blockers, uint64_t(1) << 4);
    EXPECT_EQ(a.actors[7].blockers, uint64_t(1) << 4);
    ASSERT_EQ(a.tunnels.size(), 1u);
    EXPECT_EQ(a.tunnels[0].actors, (std::vector<int>{6, 7}));
    EXPECT_EQ(a.tunnels[0].spotBlockers, uint64_t(1) << 5);
    // A car facing down the lane runs into the garage block: it can never leave.
    level.vehicles[5] = {{-4, -6}, 180, 5, 4};
    a = LevelSolver::Analyze(level);
    EXPECT_EQ(a.actors[5].stuck, "scenery ahead");
    EXPECT_EQ(a.tunnels[0].spotBlockers, 0u);
}

}  // namespace
