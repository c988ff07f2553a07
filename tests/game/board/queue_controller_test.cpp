// The passenger line on the gameplay scene: filling, the tick, sorting and boarded passengers.
#include "game/board/queue_controller.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/line_check.h"
#include "game/board/passenger.h"
#include "game/board/vehicle.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/scenes/gameplay_scene.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

namespace {

using H = BoardHarness;

// n four-seat cars side by side (colors 0, 1, 2 ...), all free to drive.
LevelData Cars(int n) {
    LevelData level = H::Lot({});
    for (int i = 0; i < n; ++i)
        level.vehicles.push_back(H::Car(i % 10, -7.0f + 14.0f * i / std::max(1, n - 1), -3));
    return level;
}

TEST(QueueControllerTest, TheLineFillsOnePassengerPerTickAndTheTickStopsWhenFull) {
    const struct {
        int cars;
        int standing;
        int waiting;
    } cases[] = {{6, 24, 0}, {7, 24, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cars);
        BoardHarness board;
        ASSERT_TRUE(board.Play(1, Cars(c.cars)));
        QueueController* queue = board->Queue();
        ASSERT_EQ(queue->QueueLength(), 24);
        EXPECT_EQ(queue->StandingCount(), c.standing);
        EXPECT_EQ(static_cast<int>(queue->QueueWaitingData().size()), c.waiting);
        EXPECT_EQ(queue->UnassignSlot(), 0);
        board->Step(10);
        EXPECT_FALSE(queue->IsTicking());
        EXPECT_EQ(queue->PassengerCount(), c.cars * 4);
    }
}

TEST(QueueControllerTest, DuringTheFirstFillTheFrontPlacesWaitUnassigned) {
    BoardHarness board;
    board.WriteLevel(1, Cars(6));
    UserData::SetCurrentLevel(1);
    BoardSession& s = board.Session();
    ASSERT_TRUE(s.World().Scenes().LoadScene(2));
    ASSERT_TRUE(s.RunUntil([&] { return s.Queue()->StandingCount() == 3; }, 2.0));
    QueueController* queue = s.Queue();
    EXPECT_EQ(queue->UnassignSlot(), 24 - 1 - 3);
    // The first passenger walks one place per tick towards the head.
    s.StepSeconds(0.2);
    const Passenger* first = queue->WaitingPassengers().front();
    EXPECT_LT(glm::length(first->TargetPos() - queue->GetQueuePosition(queue->UnassignSlot())),
              1e-4f);
    ASSERT_TRUE(s.WaitUntilReady());
    EXPECT_LT(glm::length(first->TargetPos() - queue->BoardingPos()), 1e-4f);
    EXPECT_LT(glm::length(first->Transform().Position() - queue->BoardingPos()), 1e-3f);
}

TEST(QueueControllerTest, NobodyIsServedWhileTheLineIsBeingSorted) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, Cars(7)));
    QueueController* queue = board->Queue();
    queue->OnSortData();
    EXPECT_TRUE(queue->IsSorting());
    ASSERT_GT(queue->StandingCount(), 0);
    EXPECT_EQ(queue->PeakQueue(), nullptr);
    EXPECT_EQ(queue->UnassignSlot(), 24 - 2);
    ASSERT_TRUE(board->RunUntil([&] { return !queue->IsSorting(); }, 5.0));
    EXPECT_EQ(queue->StandingCount(), 24);
    EXPECT_NE(queue->PeakQueue(), nullptr);
    EXPECT_EQ(queue->PassengerCount(), 28);
}

TEST(QueueControllerTest, ASortThatCannotFillTheLineEndsWhenNoColorsRemain) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, Cars(2)));
    QueueController* queue = board->Queue();
    // With nothing parked the sorted line starts with the first car's passengers.
    Vehicle* car = board->Vehicles()[0];
    queue->OnSortData();
    ASSERT_TRUE(board->RunUntil([&] { return !queue->IsSorting(); }, 3.0));
    EXPECT_EQ(queue->StandingCount(), 8);
    EXPECT_TRUE(queue->QueueWaitingData().empty());
    // The boarding check ran at the end of the sort; a tap now boards as usual.
    board->TapVehicle(car);
    EXPECT_TRUE(board->RunUntil([&] { return car->ListPassenger().size() == 4; }, 5.0));
}

TEST(QueueControllerTest, ABoardedPassengerIgnoresTheLineMovingUp) {
    BoardHarness board;
    // Thirty passengers fill the line, so its head stands right by the first slot.
    ASSERT_TRUE(
        board.Play(1, H::Lot({H::Car(3, -4, -3, 10), H::Car(4, 0, -3, 10), H::Car(5, 4, -3, 10)})));
    Vehicle* bus = board->Vehicles()[0];
    board->TapVehicle(bus);
    ASSERT_TRUE(board->RunUntil([&] { return !bus->ListPassenger().empty(); }, 5.0));
    Passenger* first = bus->ListPassenger().front();
    EXPECT_TRUE(first->IsBoarded());
    const glm::vec3 target = first->TargetPos();
    for (int i = 0; i < 30; ++i) {
        EventManager::EmitEvent(EVENT_TYPE::UPDATE_QUEUE);
        board->Step();
    }
    EXPECT_EQ(first->TargetPos(), target);
    EXPECT_EQ(first->Transform().Parent(), bus->PassengerContainer());
    // It reached its seat (the first seat of the bus) and sat down.
    EXPECT_LT(glm::length(first->Transform().LocalPosition() - glm::vec3(-0.15f, 0, 0)), 1e-3f);
    EXPECT_FALSE(first->IsMove());
}

TEST(QueueControllerTest, PassengersAreReusedFromThePool) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, Cars(7)));
    QueueController* queue = board->Queue();
    queue->ResetQueueData();
    EXPECT_EQ(queue->StandingCount(), 0);
    EXPECT_EQ(queue->PoolCount(), 24);
    EXPECT_EQ(queue->PassengerCount(), 28);
    queue->UpdatePassengerQueue();
    EXPECT_EQ(queue->PoolCount(), 23);
    Passenger* reused = queue->WaitingPassengers().front();
    EXPECT_TRUE(reused->GameObject()->ActiveSelf());
    // It was the head before and is the head again: it still walks from the line's start to
    // its place rather than staying where it was put back.
    board->Step(10);
    EXPECT_LT(glm::length(reused->Transform().Position() - queue->BoardingPos()), 1e-3f);
}

// Steps frames, asking the line after each; the first fault found, or empty.
std::string WatchLine(BoardSession& s, int frames) {
    for (int i = 0; i < frames; ++i) {
        s.Step();
        std::string fault = LineCheck::FirstFault(*s.Queue(), GameplayScene::LotArea());
        if (!fault.empty())
            return "frame " + std::to_string(i) + ": " + fault;
    }
    return {};
}

TEST(QueueControllerTest, PassengersWhoBoardedComeBackFromThePoolIntoTheLine) {
    BoardHarness board;
    // 32 passengers: the first car's four board, leave with it, and are the pool the second
    // car's boarding draws its new arrivals from.
    ASSERT_TRUE(board.Play(1, Cars(8)));
    QueueController* queue = board->Queue();
    Vehicle* first = board->Vehicles()[0];
    board->TapVehicle(first);
    engine::Handle<Vehicle> gone(first);
    ASSERT_TRUE(board->RunUntil([&] { return !gone; }, 10.0));
    ASSERT_EQ(queue->PoolCount(), 4);
    board->TapVehicle(board->Vehicles()[0]);
    ASSERT_TRUE(board->RunUntil([&] { return queue->PoolCount() == 0; }, 10.0));
    // The reused four stand at the back; they walk up with the line like anyone else.
    const std::vector<Passenger*> line = queue->WaitingPassengers();
    ASSERT_EQ(line.size(), 24u);
    for (int i = 20; i < 24; ++i) {
        EXPECT_FALSE(line[i]->IsBoarded());
        EXPECT_TRUE(line[i]->GameObject()->ActiveInHierarchy());
    }
    EXPECT_EQ(WatchLine(board.Session(), 120), "");
    for (int i = 0; i < 24; ++i)
        EXPECT_LT(glm::length(line[i]->Transform().Position() - queue->GetQueuePosition(i)), 1e-3f)
            << "passenger " << i;
}

TEST(QueueControllerTest, APooledPassengerForgetsItsPlaceAndLeavesTheLineQuietly) {
    BoardHarness board;
    ASSERT_TRUE(board.Play(1, Cars(7)));
    QueueController* queue = board->Queue();
    // The back passenger goes to the pool standing at the back place...
    Passenger* back = queue->WaitingPassengers().back();
    back->ShowEmoji(1);
    ASSERT_NE(back->Emoji(), nullptr);
    engine::Handle<engine::GameObject> emoji(back->Emoji());
    queue->ResetQueueData();
    board->Step();
    EXPECT_FALSE(emoji) << "the emoji goes with it";
    // ...and on the pool shelf it no longer hears the line.
    const glm::vec3 shelved = back->Transform().Position();
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_QUEUE);
    board->Step(10);
    EXPECT_EQ(back->Transform().Position(), shelved);
    // Refilled from the pool, whoever is reused for the back place walks there from the start.
    queue->UpdatePassengerQueue();
    EXPECT_EQ(WatchLine(board.Session(), 240), "");
}

TEST(QueueControllerTest, NewPassengersArriveFromBeyondTheBackOfTheLine) {
    BoardHarness board;
    board.WriteLevel(1, Cars(6));
    UserData::SetCurrentLevel(1);
    BoardSession& s = board.Session();
    ASSERT_TRUE(s.World().Scenes().LoadScene(2));
    ASSERT_TRUE(s.RunUntil([&] { return s.Queue()->StandingCount() == 1; }, 2.0));
    QueueController* queue = s.Queue();
    const Passenger* first = queue->WaitingPassengers().front();
    // Where it was put: the line's own entrance, off the lot, beyond the back place and
    // further from the head than it.
    const glm::vec3 spawn = queue->PasContainer()->Position();
    const glm::vec3 back = queue->GetQueuePosition(queue->QueueLength() - 1);
    const glm::vec3 nextToBack = queue->GetQueuePosition(queue->QueueLength() - 2);
    EXPECT_FALSE(GameplayScene::LotArea().Contains(spawn));
    EXPECT_GT(glm::length(spawn - nextToBack), glm::length(back - nextToBack));
    EXPECT_LT(glm::length(spawn - back), 1.5f) << "it walks in, it does not streak in";
    EXPECT_LT(glm::length(first->Transform().Position() - spawn),
              glm::length(back - nextToBack) + 1e-3f);
    EXPECT_EQ(WatchLine(s, 180), "");
}

}  // namespace

namespace {

// The body's lift, roll, yaw and height stretch, read off the passenger's body child.
struct Pose {
    float lift, roll, yaw, stretch;
};
Pose PoseOf(const Passenger* p) {
    const engine::Transform* body = p->Body();
    glm::vec3 e = body->LocalEulerAngles();
    auto signedAngle = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    return {body->LocalPosition().y, signedAngle(e.z), signedAngle(e.y), body->LocalScale().y};
}

TEST(PassengerMotionTest, WalkersBobAndSwayAndWaitersBreatheAndGlanceOnTheGameClock) {
    BoardHarness board;
    board.WriteLevel(1, Cars(7));
    UserData::SetCurrentLevel(1);
    BoardSession& s = board.Session();
    ASSERT_TRUE(s.World().Scenes().LoadScene(2));
    ASSERT_TRUE(s.RunUntil([&] { return s.Queue()->StandingCount() == 6; }, 2.0));
    // During the first fill the front passenger steps up a place every tick: it is walking.
    Passenger* walker = s.Queue()->WaitingPassengers().front();
    ASSERT_NE(walker->Body(), nullptr);
    ASSERT_NE(walker->Body(), &walker->Transform());
    float liftMin = 1, liftMax = 0, rollMin = 0, rollMax = 0;
    for (int i = 0; i < 30; ++i) {
        s.Step();
        ASSERT_TRUE(walker->IsMove() || walker->WalkWeight() > 0.0f);
        const Pose pose = PoseOf(walker);
        liftMin = std::min(liftMin, pose.lift);
        liftMax = std::max(liftMax, pose.lift);
        rollMin = std::min(rollMin, pose.roll);
        rollMax = std::max(rollMax, pose.roll);
    }
    EXPECT_GT(liftMax - liftMin, 0.03f) << "it bobs";
    EXPECT_LE(liftMax, 0.08f);
    EXPECT_LT(rollMin, -3.0f) << "it sways both ways";
    EXPECT_GT(rollMax, 3.0f);

    // Once the line is full everyone waits: feet on the ground, chest rising and falling, and
    // within a few seconds a look to the side.
    ASSERT_TRUE(s.WaitUntilReady());
    s.StepSeconds(0.5);
    Passenger* waiter = s.Queue()->WaitingPassengers().back();
    float stretchMin = 2, stretchMax = 0, yawMax = 0;
    for (int i = 0; i < 8 * 60; ++i) {
        s.Step();
        const Pose pose = PoseOf(waiter);
        ASSERT_FALSE(waiter->IsMove());
        EXPECT_EQ(pose.lift, 0.0f);
        stretchMin = std::min(stretchMin, pose.stretch);
        stretchMax = std::max(stretchMax, pose.stretch);
        yawMax = std::max(yawMax, std::abs(pose.yaw));
    }
    EXPECT_GT(stretchMax - stretchMin, 0.03f) << "it breathes";
    EXPECT_LT(stretchMax, 1.03f);
    EXPECT_GT(yawMax, 15.0f) << "it glances about";
    EXPECT_LT(yawMax, 30.0f);

    // Game time stopped (a popup open): nobody moves.
    s.World().SetTimeScale(0.0);
    const Pose before = PoseOf(waiter);
    s.Step(30);
    const Pose after = PoseOf(waiter);
    EXPECT_EQ(before.stretch, after.stretch);
    EXPECT_EQ(before.yaw, after.yaw);
    s.World().SetTimeScale(1.0);
}

}  // namespace
