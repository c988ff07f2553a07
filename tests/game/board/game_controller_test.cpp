// The game controller on the real gameplay scene: taps through the camera ray, the boarding
// chain, win and loss, the continue offer and the VIP teleport.
#include "game/board/game_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "game/board/boarding_slot.h"
#include "game/board/fresh_levels.h"
#include "game/board/level_controller.h"
#include "game/board/level_generator.h"
#include "game/board/level_loader.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/boosters/btn_tools.h"
#include "game/boosters/game_ui.h"
#include "game/core/loading.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/scenes/gameplay_scene.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/event_log.h"
#include "support/view_buttons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using H = BoardHarness;

class GameControllerTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::Input::SetOverUIQuery(nullptr); }

    BoardSession& S() { return board.Session(); }
    Vehicle* VehicleOfColor(int color) {
        for (Vehicle* v : S().Vehicles())
            if (v->ColorId() == color)
                return v;
        return nullptr;
    }
    bool WaitReady(Vehicle* v, double seconds = 5.0) {
        return S().RunUntil([v] { return v->GetBoardingSlot() && v->GetBoardingSlot()->IsReady(); },
                            seconds);
    }
    BoardingSlot* Slot(int i) { return S().Game()->BoardingSlots()[i]; }

    BoardHarness board;
};

// Two cars side by side, both with a clear way to the slots.
LevelData TwoCars() { return H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)}); }

// Five cars in a row, colors 0..4; the queue starts with the four passengers of color 0.
LevelData FiveInARow() {
    return H::Lot({H::Car(0, -6, -2), H::Car(1, -3, -2), H::Car(2, 0, -2), H::Car(3, 3, -2),
                   H::Car(4, 6, -2)});
}

TEST_F(GameControllerTest, ATapMovesOnlyWhenPressAndReleaseHitTheSameVehicle) {
    struct Case {
        const char* name;
        int pressOn;    // vehicle index, -1 for empty ground
        int releaseOn;  // vehicle index, -1 for empty ground
        bool moves;
    };
    const Case cases[] = {
        {"same vehicle", 0, 0, true},
        {"released over another vehicle", 0, 1, false},
        {"released over nothing", 0, -1, false},
        {"pressed on nothing", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness local;
        ASSERT_TRUE(local.Play(1, TwoCars()));
        BoardSession& s = local.Session();
        std::vector<Vehicle*> cars = s.Vehicles();
        ASSERT_EQ(cars.size(), 2u);
        const glm::vec2 nothing = s.ScreenPointOf(glm::vec3(0, 0, -12));
        auto at = [&](int i) { return i < 0 ? nothing : s.TapPointOf(cars[i]); };
        s.Drag(at(c.pressOn), at(c.releaseOn));
        s.Step(2);
        EXPECT_EQ(cars[0]->GetBoardingSlot() != nullptr, c.moves);
        EXPECT_EQ(cars[1]->GetBoardingSlot(), nullptr);
        EXPECT_EQ(s.Game()->SelectVehicle(), nullptr);
    }
}

TEST_F(GameControllerTest, APressOverTheInterfaceSelectsNothing) {
    ASSERT_TRUE(board.Play(1, TwoCars()));
    engine::Input::SetOverUIQuery([](glm::vec2) { return true; });
    Vehicle* car = S().Vehicles()[0];
    S().TapVehicle(car);
    S().Step(2);
    EXPECT_EQ(car->GetBoardingSlot(), nullptr);

    engine::Input::SetOverUIQuery(nullptr);
    S().TapVehicle(car);
    S().Step(2);
    EXPECT_NE(car->GetBoardingSlot(), nullptr);
}

TEST_F(GameControllerTest, TheHardLevelViewOpensOnEveryFifthLevel) {
    const struct {
        int level;
        bool hard;
    } cases[] = {{4, false}, {5, true}, {10, true}, {15, true}, {21, false}, {25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        BoardHarness local;
        ASSERT_TRUE(local.Play(c.level, TwoCars()));
        UIManager* ui = local->UI();
        EXPECT_EQ(ui->IsOpen(ui->HardLevelView()), c.hard);
    }
}

TEST_F(GameControllerTest, EveryFifthWinAdvancesTheThemeAndThemesWrap) {
    const struct {
        int playCount, theme;
        int playCountAfter, themeAfter;
    } cases[] = {{0, 0, 1, 0}, {3, 1, 4, 1}, {4, 0, 0, 1}, {4, 1, 0, 2}, {4, 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "play count " << c.playCount << ", theme " << c.theme);
        BoardHarness local;
        UserData::SetPlayCount(c.playCount);
        UserData::SetCurrentTheme(c.theme);
        ASSERT_TRUE(local.Play(1, H::Lot({H::Car(7, 0, -3)})));
        BoardSession& s = local.Session();
        // The board shows the theme stored when the scene was made.
        EXPECT_EQ(s.Game()->CurrentTheme(), c.theme);
        s.TapVehicle(s.Vehicles()[0]);
        ASSERT_TRUE(s.RunUntil([&] { return !s.IsPlaying(); }, 10.0));
        EXPECT_EQ(UserData::PlayCount(), c.playCountAfter);
        EXPECT_EQ(UserData::CurrentTheme(), c.themeAfter);
        // A theme changed by a win shows from the next time the scene is made.
        EXPECT_EQ(s.Game()->CurrentTheme(), c.theme);
    }
}

TEST_F(GameControllerTest, StuckWithALockedSlotOffersToContinueAndAcceptingRevives) {
    ASSERT_TRUE(board.Play(1, FiveInARow()));
    for (int color = 1; color <= 4; ++color)
        S().TapVehicle(VehicleOfColor(color));
    ASSERT_TRUE(S().RunUntil([&] { return !S().IsPlaying(); }, 5.0));
    EXPECT_FALSE(S().Game()->Interactable());
    UIManager* ui = S().UI();
    EXPECT_FALSE(ui->IsOpen(ui->ToolView()));
    EXPECT_EQ(UserData::PlayCount(), 0);  // a loss is not a win

    // The offer comes one second after the loss.
    S().StepSeconds(0.9);
    EXPECT_FALSE(ui->IsOpen(ui->ToolView()));
    S().StepSeconds(0.2);
    ASSERT_TRUE(ui->IsOpen(ui->ToolView()));
    EXPECT_EQ(ui->ToolViewData().IdTool, 4);
    EXPECT_FALSE(ui->IsOpen(ui->LoseView()));

    ASSERT_FALSE(S().Game()->ListBoarding().empty());
    Vehicle* firstParked = S().Game()->ListBoarding().front();
    ASSERT_TRUE(ViewButtons::PressMain(S(), ui->ToolView()));
    EXPECT_TRUE(S().IsPlaying());
    EXPECT_TRUE(S().Game()->Interactable());
    EXPECT_TRUE(S().Queue()->IsSorting());
    EXPECT_FALSE(Slot(4)->Islock());
    EXPECT_TRUE(Slot(5)->Islock());

    // The sorted line serves the parked vehicles first, in parking order.
    ASSERT_TRUE(S().RunUntil([&] { return !S().Queue()->IsSorting(); }, 5.0));
    ASSERT_NE(S().Queue()->PeakQueue(), nullptr);
    EXPECT_TRUE(S().RunUntil([&] { return S().PassengersBoarded() > 0; }, 2.0));
    EXPECT_FALSE(firstParked->ListPassenger().empty());
}

TEST_F(GameControllerTest, DecliningTheContinueOfferShowsTheLoseView) {
    ASSERT_TRUE(board.Play(1, FiveInARow()));
    for (int color = 1; color <= 4; ++color)
        S().TapVehicle(VehicleOfColor(color));
    UIManager* ui = S().UI();
    ASSERT_TRUE(S().RunUntil([&] { return ui->IsOpen(ui->ToolView()); }, 5.0));
    ASSERT_TRUE(ViewButtons::PressClose(S(), ui->ToolView()));
    // The offer shrinks away first, then the lose view opens.
    EXPECT_TRUE(S().RunUntil([&] { return ui->IsOpen(ui->LoseView()); }, 1.0));
    EXPECT_FALSE(ui->IsOpen(ui->ToolView()));
    EXPECT_FALSE(S().IsPlaying());
    EXPECT_TRUE(Slot(4)->Islock());
}

TEST_F(GameControllerTest, FillingTheLastSlotDuringASortWaitsForTheSortedQueue) {
    ASSERT_TRUE(board.Play(1, FiveInARow()));
    for (int color = 1; color <= 3; ++color)
        S().TapVehicle(VehicleOfColor(color));
    ASSERT_TRUE(S().RunUntil([&] { return S().Game()->ListBoarding().size() == 3; }, 5.0));
    // The head (color 0) fits none of them; the sort will put color 1 in front.
    S().Queue()->OnSortData();
    Vehicle* last = VehicleOfColor(4);
    S().TapVehicle(last);
    ASSERT_TRUE(WaitReady(last));
    ASSERT_TRUE(S().Queue()->IsSorting());
    S().Step();
    EXPECT_TRUE(S().IsPlaying());
    ASSERT_TRUE(S().RunUntil([&] { return !S().Queue()->IsSorting(); }, 5.0));
    EXPECT_TRUE(S().RunUntil([&] { return !VehicleOfColor(1)->ListPassenger().empty(); }, 1.0));
    EXPECT_TRUE(S().IsPlaying());
}

TEST_F(GameControllerTest, StuckWithEverySlotOpenShowsTheLoseView) {
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -6.6f, -2), H::Car(1, -4.4f, -2),
                                      H::Car(2, -2.2f, -2), H::Car(3, 0, -2), H::Car(4, 2.2f, -2),
                                      H::Car(5, 4.4f, -2), H::Car(6, 6.6f, -2)})));
    Slot(4)->UnlockSLot();
    Slot(5)->UnlockSLot();
    for (int color = 1; color <= 6; ++color)
        S().TapVehicle(VehicleOfColor(color));
    ASSERT_TRUE(S().RunUntil([&] { return !S().IsPlaying(); }, 5.0));
    UIManager* ui = S().UI();
    S().StepSeconds(1.1);
    EXPECT_TRUE(ui->IsOpen(ui->LoseView()));
    EXPECT_FALSE(ui->IsOpen(ui->ToolView()));
}

TEST_F(GameControllerTest, AVehicleStillDrivingToItsSlotKeepsTheLevelAlive) {
    // The car of color 4 starts far back, so it is still on its way when the others park.
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -6, -2), H::Car(1, -3, -2), H::Car(2, 0, -2),
                                      H::Car(3, 3, -2), H::Car(4, 6, -13)})));
    Vehicle* far = VehicleOfColor(4);
    S().TapVehicle(far);
    for (int color = 1; color <= 3; ++color)
        S().TapVehicle(VehicleOfColor(color));
    ASSERT_TRUE(S().RunUntil([&] { return S().Game()->ListBoarding().size() == 3; }, 5.0));
    ASSERT_FALSE(far->GetBoardingSlot()->IsReady());
    S().Step();
    EXPECT_TRUE(S().IsPlaying());

    ASSERT_TRUE(WaitReady(far));
    S().Step();
    EXPECT_FALSE(S().IsPlaying());
}

TEST_F(GameControllerTest, EmptyingTheQueueWinsAndTheLevelCounterRisesWhenTheSequenceEnds) {
    std::vector<std::string> lines;
    const int listener = engine::Log::AddListener(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(7, 0, -3)})));
    S().TapVehicle(S().Vehicles()[0]);
    ASSERT_TRUE(S().RunUntil([&] { return S().Queue()->PassengerCount() == 0; }, 5.0));
    // The last passenger is still walking to its seat; the win comes at the next chain step.
    EXPECT_TRUE(S().IsPlaying());
    ASSERT_TRUE(S().RunUntil([&] { return !S().IsPlaying(); }, 0.2));
    EXPECT_EQ(UserData::CurrentLevel(), 1);

    S().StepSeconds(1.9);
    EXPECT_EQ(UserData::CurrentLevel(), 1);
    EXPECT_FALSE(S().UI()->IsOpen(S().UI()->WinView()));
    S().StepSeconds(0.2);
    EXPECT_EQ(UserData::CurrentLevel(), 2);
    EXPECT_TRUE(S().UI()->IsOpen(S().UI()->WinView()));
    engine::Log::RemoveListener(listener);

    int chainLines = 0;
    for (const std::string& line : lines)
        chainLines += line.rfind("Check Boarding Progress ", 0) == 0;
    // One line per passenger boarded, plus the step that found the queue empty.
    EXPECT_GE(chainLines, 5);
}

TEST_F(GameControllerTest, AnArmedVipSlotTeleportsEvenABlockedVehicle) {
    // The car of color 0 stands right behind the car of color 1.
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, 0, -6), H::Car(1, 0, -2)})));
    Vehicle* blocked = VehicleOfColor(0);
    GameController* game = S().Game();
    BoardingSlot* vip = game->VipSlot();
    EXPECT_FALSE(vip->GameObject()->ActiveSelf());

    // Unarmed, the tap only bumps.
    S().TapVehicle(blocked);
    S().StepSeconds(0.5);
    EXPECT_EQ(blocked->GetBoardingSlot(), nullptr);

    ASSERT_TRUE(game->UseVipSlot());
    EXPECT_TRUE(game->IsUseVipSlot());
    S().TapVehicle(blocked);
    EXPECT_EQ(blocked->GetBoardingSlot(), vip);
    EXPECT_FALSE(game->IsUseVipSlot());
    EXPECT_TRUE(game->Portal()->GameObject()->ActiveSelf());
    // While the VIP slot is taken the booster cannot be armed again.
    EXPECT_FALSE(game->UseVipSlot());

    ASSERT_TRUE(S().RunUntil([&] { return vip->GameObject()->ActiveSelf(); }, 2.0));
    // The VIP bay is never locked: it shows its park mark, no padlock and no unlock button.
    EXPECT_FALSE(vip->Islock());
    ASSERT_NE(vip->LockIcon(), nullptr);
    EXPECT_FALSE(vip->LockIcon()->ActiveInHierarchy());
    ASSERT_NE(vip->ParkIcon(), nullptr);
    EXPECT_TRUE(vip->ParkIcon()->ActiveInHierarchy());
    EXPECT_EQ(vip->BtnUnlock(), nullptr);
    ASSERT_TRUE(WaitReady(blocked, 3.0));
    S().StepSeconds(1.0);
    EXPECT_FALSE(game->Portal()->GameObject()->ActiveSelf());
    EXPECT_TRUE(game->Interactable());
}

TEST_F(GameControllerTest, BuyingASlotWhileEveryOpenSlotIsClaimedOpensTheBoardAtOnce) {
    // Four cars set off for the four open slots, and slot 5 is bought while they drive: the
    // board had refused taps since the fourth claim. Whether the four can take the head
    // passenger (colour 0) or not, the bought slot takes the next car at once and the level
    // plays on.
    const struct {
        const char* name;
        std::vector<int> firstFour;
        int fifth;
    } cases[] = {
        {"the four parked cars are stuck", {1, 2, 3, 4}, 0},
        {"the head's car is among the four", {0, 1, 2, 3}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Far back, so the four are still on their way when the slot is bought.
        ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, -6, -13), H::Car(1, -3, -13), H::Car(2, 0, -13),
                                          H::Car(3, 3, -13), H::Car(4, 6, -13)})));
        GameController* game = S().Game();
        for (int color : c.firstFour)
            S().TapVehicle(VehicleOfColor(color));
        ASSERT_FALSE(game->Interactable());
        const glm::vec2 at = S().ScreenPointOf(Slot(4)->BtnUnlock()->Transform().Position());
        S().Press(at);
        S().Step();
        S().Release(at);
        S().Step();
        UIManager* ui = S().UI();
        ASSERT_TRUE(ui->IsOpen(ui->ToolView()));
        ASSERT_TRUE(ViewButtons::PressMain(S(), ui->ToolView()));
        ASSERT_FALSE(Slot(4)->Islock());
        ASSERT_TRUE(S().RunUntil([&] { return !ui->IsShowPopup(); }, 2.0));
        EXPECT_TRUE(game->Interactable());

        Vehicle* fifth = VehicleOfColor(c.fifth);
        S().TapVehicle(fifth);
        EXPECT_EQ(fifth->GetBoardingSlot(), Slot(4));
        // Once every car has parked the level is still being played: the chain boards the
        // head's car, or the lose test finds all five slots blocked.
        ASSERT_TRUE(WaitReady(fifth, 10.0));
        S().StepSeconds(0.5);
        EXPECT_GT(S().PassengersBoarded(), 0);
    }
}

TEST_F(GameControllerTest, ASlotEarnedButNeverOpenedOpensAtTheNextLevelStartOnce) {
    // A video for a slot (or a continue) ended, and the game closed before its close opened it.
    PendingRewards::OweSlot();
    ASSERT_TRUE(board.Play(1, FiveInARow()));
    EXPECT_FALSE(Slot(4)->Islock());
    EXPECT_FALSE(Slot(4)->BtnUnlock() && Slot(4)->BtnUnlock()->GameObject()->ActiveSelf());
    EXPECT_TRUE(Slot(5)->Islock());
    EXPECT_EQ(PendingRewards::OwedSlots(), 0);
    // Given once: the level played again starts with four.
    S().Game()->LoadLevel();
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_TRUE(Slot(4)->Islock());
}

// Three cars; the queue starts with the passengers of colour 0.
LevelData ThreeCars() { return H::Lot({H::Car(0, -4, -2), H::Car(1, 0, -2), H::Car(2, 4, -2)}); }

TEST_F(GameControllerTest, TapsStayLockedForTheWholePortal) {
    // The portal runs 2.8 s from the tap that sends the car; the car takes its VIP slot at
    // 2.25 s.
    for (double at : {0.1, 2.7}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(board.Play(1, ThreeCars()));
        GameController* game = S().Game();
        Vehicle* sent = VehicleOfColor(0);
        ASSERT_TRUE(game->UseVipSlot());
        S().TapVehicle(sent);
        ASSERT_EQ(sent->GetBoardingSlot(), game->VipSlot());
        const double sentAt = S().World().Clock().time;
        S().StepSeconds(at - BoardSession::kStep);
        EXPECT_FALSE(game->Interactable());
        Vehicle* other = VehicleOfColor(1);
        S().TapVehicle(other);
        EXPECT_EQ(other->GetBoardingSlot(), nullptr);

        // Taken again once the portal has closed.
        ASSERT_TRUE(S().RunUntil([&] { return game->Interactable(); }, 3.0));
        EXPECT_NEAR(S().World().Clock().time - sentAt, 2.8, 2.0 * BoardSession::kStep);
        EXPECT_TRUE(game->IsPlaying());
        S().TapVehicle(other);
        EXPECT_EQ(other->GetBoardingSlot(), Slot(0));
    }
}

TEST_F(GameControllerTest, ALevelWonByTheVipCarKeepsTheHudAndTapsOffUntilTheWinView) {
    // The only car goes through the portal, boards the whole queue and wins before the
    // portal has closed.
    ASSERT_TRUE(board.Play(2, H::Lot({H::Car(0, 0, -3)})));
    GameController* game = S().Game();
    auto* hud = S().World().FindObjectOfType<GameUI>();
    ASSERT_NE(hud, nullptr);
    UserData::SetToolBoster(Configs::TYPE_TOOL::SHUFFLE, 1);
    UserData::SetCoin(500);
    ASSERT_TRUE(game->UseVipSlot());
    S().TapVehicle(S().Vehicles()[0]);
    const double sentAt = S().World().Clock().time;
    ASSERT_TRUE(S().RunUntil([&] { return !game->IsPlaying(); }, 3.0));
    ASSERT_LT(S().World().Clock().time - sentAt, 2.8) << "won while the portal was still open";

    // Past the portal's end and up to the win view: the HUD stays hidden, taps refused, and
    // the booster buttons spend nothing.
    ASSERT_TRUE(S().RunUntil([&] { return !game->IsPortalRunning(); }, 1.0));
    UIManager* ui = S().UI();
    // Counted in frames: an offer opened by a press would stop the game clock.
    for (int frame = 0; frame < 240 && !ui->IsOpen(ui->WinView()); ++frame) {
        const bool hudOff = !game->Interactable() && !hud->IngameElements()->Interactable() &&
                            hud->IngameElements()->Alpha() == 0.0f;
        if (!hudOff) {
            ADD_FAILURE() << "the HUD came back over the won board at frame " << frame;
            break;
        }
        hud->Tool(0)->OnClick();
        hud->Tool(1)->OnClick();
        S().Step();
    }
    ASSERT_TRUE(ui->IsOpen(ui->WinView()));
    EXPECT_EQ(UserData::GetToolBoster(Configs::TYPE_TOOL::SHUFFLE), 1);
    EXPECT_EQ(UserData::Coin(), 500 + 4);  // the car's four seats, and no sort bought
    EXPECT_FALSE(ui->IsOpen(ui->ToolView()));
    EXPECT_EQ(UserData::CurrentLevel(), 3);
}

TEST_F(GameControllerTest, AHardLevelLoadedAgainAfterALossShowsItsBannerAndPlays) {
    // Level 5 is hard. Lost (the offer closed to the lose view), then retried.
    ASSERT_TRUE(board.Play(5, FiveInARow()));
    UIManager* ui = S().UI();
    ASSERT_TRUE(ui->IsOpen(ui->HardLevelView()));
    ASSERT_TRUE(S().RunUntil([&] { return !ui->IsOpen(ui->HardLevelView()); }, 6.0));
    for (int color = 1; color <= 4; ++color)
        S().TapVehicle(VehicleOfColor(color));
    ASSERT_TRUE(S().RunUntil([&] { return ui->IsOpen(ui->ToolView()); }, 8.0));
    ASSERT_TRUE(ViewButtons::PressClose(S(), ui->ToolView()));
    ASSERT_TRUE(S().RunUntil([&] { return ui->IsOpen(ui->LoseView()); }, 2.0));
    ASSERT_TRUE(ViewButtons::PressMain(S(), ui->LoseView()));

    // The level again from its start, with its banner, and then a board that takes taps.
    ASSERT_TRUE(S().RunUntil([&] { return ui->IsOpen(ui->HardLevelView()); }, 2.0));
    EXPECT_EQ(UserData::CurrentLevel(), 5);
    EXPECT_TRUE(S().IsPlaying());
    EXPECT_TRUE(S().Game()->ListBoarding().empty());
    EXPECT_EQ(S().Vehicles().size(), 5u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Slot(i)->Islock(), i >= GameController::DEF_UNLOCK_SLOTS) << i;
    ASSERT_TRUE(S().RunUntil([&] { return !ui->IsOpen(ui->HardLevelView()); }, 6.0));
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_TRUE(S().Game()->Interactable());
    Vehicle* car = VehicleOfColor(0);
    S().TapVehicle(car);
    EXPECT_EQ(car->GetBoardingSlot(), Slot(0));
    EXPECT_TRUE(S().RunUntil([&] { return S().PassengersBoarded() > 0; }, 5.0));
}

TEST_F(GameControllerTest, CancellingTheVipPickRefundsTheBooster) {
    ASSERT_TRUE(board.Play(1, TwoCars()));
    UserData::SetToolBoster(Configs::TYPE_TOOL::VIP_SLOT, 2);
    GameController* game = S().Game();
    ASSERT_TRUE(game->UseVipSlot());
    game->CancelUsingTool(static_cast<int>(Configs::TYPE_TOOL::VIP_SLOT));
    EXPECT_FALSE(game->IsUseVipSlot());
    EXPECT_EQ(UserData::GetToolBoster(Configs::TYPE_TOOL::VIP_SLOT), 3);
    // The next tap drives normally.
    Vehicle* car = S().Vehicles()[0];
    S().TapVehicle(car);
    EXPECT_NE(car->GetBoardingSlot(), game->VipSlot());
    EXPECT_NE(car->GetBoardingSlot(), nullptr);
}

TEST_F(GameControllerTest, TheWarningShowsWhenFewerThanTwoSlotsAreFree) {
    ASSERT_TRUE(board.Play(1, FiveInARow()));
    GameController* game = S().Game();
    const struct {
        int color;
        bool warning, text;
    } steps[] = {{1, false, false}, {2, false, false}, {3, true, true}, {4, true, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.color);
        S().TapVehicle(VehicleOfColor(step.color));
        EXPECT_EQ(game->Warning()->ActiveSelf(), step.warning);
        EXPECT_EQ(game->TextWarning()->ActiveSelf(), step.text);
    }
    EXPECT_FALSE(game->Interactable());
}

TEST_F(GameControllerTest, LevelStartAndWinEventsFollowTheLevelCounter) {
    using ::testing::Contains;
    using ::testing::ElementsAre;
    using ::testing::Not;
    EventLog events;
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(7, 0, -3)})));
    ASSERT_TRUE(EventLog::WaitUntilReady(S()));
    // A fresh install starts on level 1 with the counter already at 1.
    EXPECT_THAT(events.Next(), ElementsAre("analytics:start_level_1"));
    S().TapVehicle(S().Vehicles()[0]);
    events.Skip();
    ASSERT_TRUE(S().RunUntil([&] { return UserData::CurrentLevel() == 2; }, 10.0));
    EXPECT_THAT(events.Next(), ElementsAre("attribution:completed_level_1", "analytics:win_level_1",
                                           "analytics:Gd_win_level_1",
                                           "attribution:af_achieved_level complete_level=1"));

    board.WriteLevel(2, H::Lot({H::Car(7, 0, -3)}));
    ASSERT_TRUE(S().LoadLevel(2));
    EXPECT_THAT(events.Next(),
                ElementsAre("analytics:start_level_2", "analytics:Gd_start_level_2"));
    EXPECT_EQ(UserData::CountLevel(), 2);
    // Loading it again (a retry) is not a first start.
    ASSERT_TRUE(S().LoadLevel(2));
    EXPECT_THAT(events.Next(), Not(Contains("analytics:Gd_start_level_2")));
}

TEST_F(GameControllerTest, TheRatingPromptOpensOnceAtItsLevel) {
    engine::PreferenceStore::Current().SetInt("rating_popup", 1);
    engine::PreferenceStore::Current().SetInt("rating_location", 1);
    ASSERT_TRUE(board.Play(1, TwoCars()));
    UIManager* ui = S().UI();
    EXPECT_TRUE(ui->IsOpen(ui->RateView()));
    EXPECT_TRUE(UserData::CheckUniqueKey("showRating"));
    ASSERT_TRUE(S().LoadLevel(1));
    EXPECT_FALSE(S().UI()->IsOpen(S().UI()->RateView()));
}

}  // namespace

namespace {

// The start-up of a freshly built gameplay scene: the level loads 0.25 s after the controller
// is made and the loading screen goes 0.25 s after that, both counted on the game clock from
// the frame the scene was built in.
TEST(GameControllerStartUpTest, TheLevelLoadsAtAQuarterSecondAndTheLoadingScreenGoesAtAHalf) {
    BoardHarness board;
    board.WriteLevel(1, H::Lot({H::Car(0, 0, -3)}));
    BoardSession& s = board.Session();
    engine::World& world = s.World();
    double hiddenAt = -1.0;
    // At a launch the hide the board asks for is taken as "ready" by the loading screen.
    Loading* loading = s.Root()->GetLoading();
    ASSERT_NE(loading, nullptr);
    // Some frames run first, so the scene is not built at time zero.
    s.Step(7);
    // Built right here, between two frames, as a scene change does.
    ASSERT_TRUE(world.Scenes().LoadScene(GameplayScene::BUILD_INDEX));
    const double builtAt = world.Clock().time;
    ASSERT_NE(GameController::Instance(), nullptr);
    double loadedAt = -1.0;
    for (int frame = 0; frame < 120 && (loadedAt < 0 || hiddenAt < 0); ++frame) {
        s.Step();
        if (loadedAt < 0 && GameController::Instance()->CurrentLevel())
            loadedAt = world.Clock().time;
        if (hiddenAt < 0 && loading->HideAskedDuringFill())
            hiddenAt = world.Clock().time;
    }
    EXPECT_NEAR(loadedAt - builtAt, 0.25, 1e-6);
    EXPECT_NEAR(hiddenAt - builtAt, 0.50, 1e-6);
}

}  // namespace

namespace {

TEST(GameControllerFreshLevelsTest, PastTheCampaignTheRemoteValueChoosesAFreshLevelOrTheLoop) {
    struct Case {
        int level;
        bool fresh;
        const char* layout;
    };
    // Off (the default) the loop of maps 6 to 20 stays: level 23 plays map 08.
    const Case cases[] = {{23, false, "Level08"}, {23, true, "Fresh23"}, {20, true, "Level20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        BoardSession s;
        if (c.fresh)
            engine::PreferenceStore::Current().SetInt("fresh_levels", 1);
        ASSERT_TRUE(s.LoadLevel(c.level, 20.0));
        ASSERT_NE(s.Level(), nullptr);
        EXPECT_EQ(s.Level()->GameObject()->Name(), c.layout);
        EXPECT_FALSE(s.Vehicles().empty());
    }
}

// A fresh level takes far longer to make than a frame lasts: the next one is made a slice per
// frame while the player plays, so winning or retrying starts it at once; one not made yet
// keeps the board standing until it is.
TEST(GameControllerFreshLevelsTest, TheNextLevelIsMadeAheadARetryReusesItAndNoneIsMadeInOneFrame) {
    BoardSession s;
    engine::PreferenceStore::Current().SetInt("fresh_levels", 1);
    const LevelSolver::Timing timing = GameplayScene::BoardTiming();
    ASSERT_TRUE(s.LoadLevel(22, 30.0));
    EXPECT_EQ(s.Level()->GameObject()->Name(), "Fresh22");
    // Level 23 is made while 22 is played, without anyone asking for it.
    ASSERT_TRUE(s.RunUntil([&] { return FreshLevels::Ready(23, timing); }, 60.0));
    const std::optional<LevelGenerator::Made> expected = LevelGenerator::Make(23, timing);
    ASSERT_TRUE(expected);
    EXPECT_EQ(LevelLoader::ToJson(*FreshLevels::Make(23, timing)),
              LevelLoader::ToJson(expected->level));

    GameController* game = GameController::Instance();
    for (const char* load : {"after the win", "a retry"}) {
        SCOPED_TRACE(load);
        UserData::SetCurrentLevel(23);
        game->LoadLevel();
        // Started in the same frame: nothing was left to make.
        ASSERT_NE(s.Level(), nullptr);
        EXPECT_EQ(s.Level()->GameObject()->Name(), "Fresh23");
        EXPECT_EQ(static_cast<int>(s.Vehicles().size()), expected->level.VehicleCount());
        s.Step(2);
    }

    // Level 27 was never made ahead: the board stands, taps off, until it is.
    UserData::SetCurrentLevel(27);
    game->LoadLevel();
    EXPECT_EQ(s.Level()->GameObject()->Name(), "Fresh23");
    EXPECT_FALSE(game->Interactable());
    // A second ask while it is made is the same wait, not another one.
    game->LoadLevel();
    ASSERT_TRUE(s.RunUntil([&] { return s.Level()->GameObject()->Name() == "Fresh27"; }, 60.0));
    EXPECT_TRUE(game->IsPlaying());
}

}  // namespace
