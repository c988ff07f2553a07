/*
 * Checks how a level turns its vehicles into a passenger queue and how the boosters rearrange
 * colors and passengers. The first tests call static functions on plain data: ShuffleData
 * scrambles a sequence, ShuffledColors trades colors between vehicles, and SortedData builds a
 * queue around the parked vehicles. The later tests build a layout from LevelData, load it and
 * check the vehicle list, the passenger data, the early win and the highlight target on real
 * objects. There, EnterPortal stands for sending a vehicle to a slot without driving it.
 */
#include "game/board/level_controller.h"

#include "board_fixture.h"
#include "game/board/level_loader.h"
#include "game/board/tunnel.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using VS = LevelController::VehicleState;

// Takes the sequence by value because ShuffleData works in place.
std::vector<int> Scrambled(std::vector<int> data, glm::ivec2 range) {
    LevelController::ShuffleData(data, range);
    return data;
}

std::vector<int> Iota(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// Each step from range.x to range.y makes one pass over the places 0, step, 2 * step and so on.
// Every element on that chain moves one link towards the front, and the first goes to the last
// link.
TEST(ShuffleDataTest, WorkedExamples) {
    // Step 3 gives 0 0 0 1 1 1 0 1, step 4 gives 1 0 0 1 0 1 0 1, and step 5 swaps two equal
    // colors.
    EXPECT_EQ(Scrambled({0, 0, 0, 0, 1, 1, 1, 1}, {3, 5}),
              (std::vector<int>{1, 0, 0, 1, 0, 1, 0, 1}));
    // Step 3 rotates places 0, 3, 6, 9, step 4 rotates places 0, 4, 8, and step 5 swaps places 0
    // and 5. Place 0 therefore holds 3, then 4, then 5.
    EXPECT_EQ(Scrambled(Iota(10), {3, 5}), (std::vector<int>{5, 1, 2, 6, 8, 4, 9, 7, 3, 0}));
}

TEST(ShuffleDataTest, RangesThatLeaveTheSequenceInVehicleOrder) {
    // A range that runs backwards has no passes. A zero start turns the scramble off as a whole:
    // {0, 5} does not fall back to steps 1 to 5, unlike a negative start, which only loses its
    // steps below 1.
    const glm::ivec2 ranges[] = {{5, 3}, {0, 5}, {3, 0}, {0, 0}};
    for (glm::ivec2 r : ranges)
        EXPECT_EQ(Scrambled(Iota(12), r), Iota(12)) << r.x << "," << r.y;
}

TEST(ShuffleDataTest, EdgesOfTheChain) {
    const struct {
        std::vector<int> in;
        glm::ivec2 range;
        std::vector<int> out;
    } cases[] = {
        // One pass with step 2: the chain 0, 2, 4 rotates the first element to its end.
        {Iota(5), {2, 2}, {2, 1, 4, 3, 0}},
        // A sequence no longer than the step is left alone.
        {Iota(3), {3, 5}, Iota(3)},
        {{}, {3, 5}, {}},
        // Steps 1 then 2: a full rotation by one, then the even chain.
        {Iota(4), {1, 2}, {3, 2, 1, 0}},
        // Steps below 1 never advance: they are skipped instead of looping or reading before
        // the start. Only the pass with step 1 runs here.
        {Iota(4), {-1, 1}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scrambled(c.in, c.range), c.out) << c.range.x << "," << c.range.y;
}

TEST(ShuffleDataTest, IsAPermutation) {
    std::vector<int> out = Scrambled(Iota(57), {3, 5});
    // The input numbers are all different, so getting 0 to 56 back after sorting proves that none
    // is lost or doubled.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, Iota(57));
}

// Each unsent vehicle takes the color of the next unsent one with the same seat count, and the
// last takes the first one's. Trading only within a size keeps the number of seats per color
// unchanged.
TEST(ShuffledColorsTest, RotatesWithinEachSizeAmongUnsentVehicles) {
    const struct {
        const char* name;
        // A state holds the color, the seats, the seats still to fill, and whether the vehicle was
        // sent to a slot.
        std::vector<VS> vehicles;
        std::vector<int> colors;
    } cases[] = {
        {"three of a size rotate by one",
         {{1, 4, 4, false}, {2, 4, 4, false}, {3, 4, 4, false}},
         {2, 3, 1}},
        {"one of a size keeps its color",
         {{1, 4, 4, false}, {2, 6, 6, false}, {3, 8, 8, false}},
         {1, 2, 3}},
        {"a vehicle sent to a slot keeps its color and is skipped",
         {{1, 4, 4, false}, {2, 4, 4, true}, {3, 4, 4, false}},
         {3, 2, 1}},
        {"sizes rotate apart from each other",
         {{1, 4, 4, false}, {5, 10, 10, false}, {2, 4, 4, false}, {6, 10, 10, false}},
         {2, 6, 1, 5}},
        {"seat counts the booster does not know are left out",
         {{1, 5, 5, false}, {2, 5, 5, false}},
         {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelController::ShuffledColors(c.vehicles), c.colors) << c.name;
}

// The front takes the open seats of the parked vehicles, then whole vehicles from the lot while it
// holds fewer than 20 passengers. The remaining vehicles form the tail, and only the tail is
// scrambled.
TEST(SortedDataTest, ParkedNeedsComeFirstThenTheNextVehiclesUntilTwenty) {
    const glm::ivec2 noScramble{0, 0};
    const struct {
        const char* name;
        std::vector<VS> parked;
        std::vector<VS> level;
        // Matches level by index and marks the vehicles already counted through parked, so their
        // passengers are not added twice.
        std::vector<bool> inParked;
        glm::ivec2 range;
        std::vector<int> expected;
    } cases[] = {
        {"parked vehicles grouped in parking order, then the lot in list order",
         {{1, 4, 2, true}, {2, 4, 1, true}},
         {{2, 4, 1, true}, {3, 4, 4, false}, {1, 4, 2, true}, {4, 4, 4, false}},
         {true, false, true, false},
         noScramble,
         {1, 1, 2, 3, 3, 3, 3, 4, 4, 4, 4}},
        {"parked needs of 20 or more: the front holds only them, the lot goes to the tail",
         {{1, 10, 10, true}, {2, 10, 10, true}},
         {{1, 10, 10, true}, {2, 10, 10, true}, {3, 4, 4, false}, {4, 4, 4, false}},
         {true, true, false, false},
         {1, 1},
         // tail [3,3,3,3,4,4,4,4] rotated by one under the step-1 pass
         [] {
             std::vector<int> v(10, 1);
             v.insert(v.end(), 10, 2);
             for (int c : {3, 3, 3, 4, 4, 4, 4, 3})
                 v.push_back(c);
             return v;
         }()},
        {"the vehicle that reaches 20 is the last one in front",
         {{1, 8, 8, true}},
         {{1, 8, 8, true}, {2, 10, 10, false}, {3, 4, 4, false}, {4, 4, 4, false}},
         {true, false, false, false},
         {1, 1},
         [] {
             // 8 + 10 = 18 is still below 20, so the next vehicle goes in whole and the front ends
             // at 22, not at exactly 20.
             std::vector<int> v(8, 1);
             v.insert(v.end(), 10, 2);
             v.insert(v.end(), 4, 3);  // 22 in front
             v.insert(v.end(), 4, 4);  // a one-vehicle tail: rotating equal colors changes nothing
             return v;
         }()},
        {"a full vehicle still driving away adds no passengers",
         {{1, 4, 0, true}},
         {{1, 4, 0, true}, {5, 4, 0, true}, {2, 4, 4, false}},
         {true, false, false},
         noScramble,
         {2, 2, 2, 2}},
        {"nothing parked: the level list from the start",
         {},
         {{3, 4, 4, false}, {2, 6, 6, false}},
         {false, false},
         noScramble,
         {3, 3, 3, 3, 2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        std::deque<int> out = LevelController::SortedData(c.parked, c.level, c.inParked, c.range);
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.expected) << c.name;
    }
}

// --- on a built layout ------------------------------------------------------------------------

class LevelControllerTest : public BoardFixture {
  protected:
    static LevelData Lot(std::vector<LotVehicleData> vehicles,
                         std::vector<TunnelData> tunnels = {}) {
        LevelData level;
        level.pathFinders.push_back({"Top", {0, 0.5f, 4}, {20, 1, 1}, 0, 2, 3, {}});
        level.vehicles = std::move(vehicles);
        level.tunnels = std::move(tunnels);
        return level;
    }
    LevelController* Load(const LevelData& data) {
        engine::GameObject* root = LevelLoader::Build(data);
        auto* level = root->GetComponent<LevelController>();
        // Called directly, with no frame run, so a test can read the vehicle list and the
        // passenger data straight away.
        level->LoadData();
        return level;
    }
    static std::vector<int> Data(LevelController* level) {
        return {level->GetPassengerData().begin(), level->GetPassengerData().end()};
    }
};

TEST_F(LevelControllerTest, OneFourSeaterGivesFourPassengersOfItsColor) {
    LevelController* level = Load(Lot({{{0, -4}, 0, 7, 4, false}}));
    EXPECT_EQ(level->TotalPerson(), 4);
    // Four equal colors look the same after any scramble, so the order can be written out here.
    EXPECT_EQ(Data(level), (std::vector<int>{7, 7, 7, 7}));
    EXPECT_FALSE(level->Plane()->ActiveSelf());
}

TEST_F(LevelControllerTest, TunnelStockCountsInListOrderAndWaitsHidden) {
    TunnelData tunnel{{4, -8}, 0, {4, -5}, {{3, 6, false}, {4, 4, false}}};
    LevelController* level =
        Load(Lot({{{0, -4}, 0, 1, 4, false}, {{-3, -4}, 0, 2, 8, false}}, {tunnel}));
    std::vector<Vehicle*> list = level->ListVehicle();
    ASSERT_EQ(list.size(), 4u);
    const int colors[] = {1, 2, 3, 4};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->ColorId(), colors[i]);
    EXPECT_EQ(level->TotalPerson(), 4 + 8 + 6 + 4);
    // A stocked vehicle is hidden by zero scale; it is already a real object in the list and its
    // seats already count.
    EXPECT_EQ(list[2]->Transform().LocalScale(), glm::vec3(0.0f));
    // Vehicle order, then the fixed scramble.
    std::vector<int> expected;
    for (Vehicle* v : list)
        expected.insert(expected.end(), v->TotalSeats(), v->ColorId());
    // Using the same function here checks the vehicle order and the range {3, 5}; the scramble
    // itself is checked by the worked examples above.
    LevelController::ShuffleData(expected, {3, 5});
    EXPECT_EQ(Data(level), expected);
}

TEST_F(LevelControllerTest, EarlyWinWaitsForEveryVehicleOnTheLotAndInTunnels) {
    BoardingSlot* slot = MakeSlot({0, 0, 10}, {0, 0, 8});
    TunnelData tunnel{{4, -8}, 0, {4, -5}, {{3, 4, false}}};
    LevelController* level = Load(Lot({{{0, -4}, 0, 1, 4, false}}, {tunnel}));
    std::vector<Vehicle*> list = level->ListVehicle();
    EXPECT_FALSE(level->CheckEarlyWin());
    EXPECT_EQ(level->GetHighlightTarget(), list[0]);
    list[0]->EnterPortal(slot);
    // The tunnel's vehicle still waits inside.
    EXPECT_FALSE(level->CheckEarlyWin());
    // Stock follows the lot's vehicles in the list, so list[1] is the one in the tunnel, and it
    // can be the target while still inside.
    EXPECT_EQ(level->GetHighlightTarget(), list[1]);
    list[1]->EnterPortal(MakeSlot({3, 0, 10}, {3, 0, 8}));
    EXPECT_TRUE(level->CheckEarlyWin());
    EXPECT_EQ(level->GetHighlightTarget(), nullptr);
}

TEST_F(LevelControllerTest, EarlyWinNeverHoldsWithMoreThanSevenVehiclesLeft) {
    std::vector<LotVehicleData> vehicles;
    for (int i = 0; i < 8; ++i)
        vehicles.push_back({{-7.0f + 2.0f * i, -4}, 0, i, 4, false});
    LevelController* level = Load(Lot(vehicles));
    std::vector<Vehicle*> list = level->ListVehicle();
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->EnterPortal(MakeSlot({i * 3.0f, 0, 10}, {i * 3.0f, 0, 8}));
    // All eight vehicles have been sent, so the count alone holds the win back.
    EXPECT_FALSE(level->CheckEarlyWin());
    // The local list is a copy of the pointers, so the discard does not change it. Seven vehicles
    // are few enough for the check to pass.
    level->DiscardVehicle(list[7]);
    EXPECT_EQ(level->ListVehicle().size(), 7u);
    EXPECT_TRUE(level->CheckEarlyWin());
}

TEST_F(LevelControllerTest, ShuffleRotatesUnsentColorsAndLeavesPassengersAlone) {
    MakeAssets();
    BoardingSlot* slot = MakeSlot({0, 0, 10}, {0, 0, 8});
    LevelController* level = Load(Lot({{{-4, -4}, 0, 1, 4, false},
                                       {{-2, -4}, 0, 2, 4, false},
                                       {{0, -4}, 0, 3, 4, false},
                                       {{2, -4}, 0, 4, 4, false},
                                       {{4, -4}, 0, 5, 6, false}}));
    std::vector<Vehicle*> list = level->ListVehicle();
    list[3]->EnterPortal(slot);
    std::vector<int> before = Data(level);
    level->ShuffleVehicles();
    // Colors 1, 2, 3 rotate to 2, 3, 1. The fourth vehicle was sent and sits out, and the only
    // six-seater has no partner, so 4 and 5 stay.
    const int colors[] = {2, 3, 1, 4, 5};
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i]->ColorId(), colors[i]) << i;
    // The queue can stay as it is because each color still has as many seats as before: four for
    // each of 1 to 4, and six for 5.
    EXPECT_EQ(Data(level), before);
}

TEST_F(LevelControllerTest, ReleasedVehiclesJoinTheContainerWhereTheyStand) {
    LevelController* level = Load(Lot({{{0, -4}, 0, 1, 4, false}}));
    Vehicle* outsider = MakeVehicle(2, 4, {5, 0, -6}, 90.0f);
    level->AddVehicle(outsider);
    EXPECT_EQ(outsider->Transform().Parent(), level->VehicleContainer());
    // Joining the container changes the parent but must keep the world position, or the vehicle
    // would jump on the board.
    ExpectNear(outsider->Transform().Position(), {5, 0, -6});
}

}  // namespace
