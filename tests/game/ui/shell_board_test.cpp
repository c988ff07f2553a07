// The interface shell over a real board: the level-end views lead on (a win to the next level,
// a loss to a retry), the hard-level announcement closes itself so the slot buttons work
// again, and a view's mask keeps taps off the board.
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/level_controller.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/boosters/hard_level_view.h"
#include "game/core/user_data.h"
#include "game/ui/popup.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/event_log.h"
#include "support/view_buttons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using H = BoardHarness;

class ShellBoardTest : public ::testing::Test {
  protected:
    BoardSession& S() { return board.Session(); }
    UIManager* UI() { return S().UI(); }
    // One car of color 0 and its four passengers: one tap wins.
    static LevelData OneCar() { return H::Lot({H::Car(0, 0, -3)}); }

    H board;
};

TEST_F(ShellBoardTest, TheWinViewPaysAndLeadsToTheNextLevel) {
    board.WriteLevel(2, OneCar());
    ASSERT_TRUE(board.Play(1, OneCar()));
    const int coinsBefore = UserData::Coin();
    S().TapVehicle(S().Vehicles()[0]);
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->WinView()); }, 10.0));
    EXPECT_EQ(UserData::CurrentLevel(), 2);
    EXPECT_FALSE(S().IsPlaying());

    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->WinView()));
    // The coins fly to the counter, which counts up, and the next level starts.
    ASSERT_TRUE(S().RunUntil([&] { return S().IsPlaying(); }, 3.0));
    ASSERT_TRUE(S().RunUntil([&] { return !UI()->IsOpen(UI()->WinView()); }, 1.0));
    EXPECT_EQ(UserData::Coin() - coinsBefore, 4 + 100);  // the car's seats and the reward
    EXPECT_FALSE(UI()->IsShowPopup());
    ASSERT_NE(S().Level(), nullptr);
    EXPECT_TRUE(S().WaitUntilReady());
    S().TapVehicle(S().Vehicles()[0]);
    EXPECT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->WinView()); }, 10.0));
    EXPECT_EQ(UserData::CurrentLevel(), 3);
}

TEST_F(ShellBoardTest, TheLoseViewRetriesTheSameLevel) {
    // Seven cars, seven colors, six slots all open: the head passenger fits none.
    // Level 8: neither a hard level's banner nor the rating prompt opens over the board.
    ASSERT_TRUE(board.Play(8, H::Lot({H::Car(0, -6.6f, -2), H::Car(1, -4.4f, -2),
                                      H::Car(2, -2.2f, -2), H::Car(3, 0, -2), H::Car(4, 2.2f, -2),
                                      H::Car(5, 4.4f, -2), H::Car(6, 6.6f, -2)})));
    S().Game()->BoardingSlots()[4]->UnlockSLot();
    S().Game()->BoardingSlots()[5]->UnlockSLot();
    for (int i = 1; i <= 6; ++i)
        S().TapVehicle(S().Vehicles()[i]);
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->LoseView()); }, 10.0));
    ASSERT_TRUE(EventLog::WaitUntilReady(S()));
    EventLog events;
    events.Skip();
    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->LoseView()));
    EXPECT_THAT(events.Next(), testing::Contains("analytics:Retry_level_8"));
    EXPECT_TRUE(S().WaitUntilReady());
    EXPECT_EQ(UserData::CurrentLevel(), 8);
    EXPECT_EQ(S().Vehicles().size(), 7u);
    EXPECT_TRUE(S().RunUntil([&] { return !UI()->IsOpen(UI()->LoseView()); }, 1.0));
}

TEST_F(ShellBoardTest, TheHardLevelViewClosesItselfSoTheUnlockButtonsWork) {
    for (int level : {5, 10, 15, 20}) {
        SCOPED_TRACE(level);
        H local;
        BoardSession& s = local.Session();
        ASSERT_TRUE(local.Play(level, H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)})));
        UIManager* ui = s.UI();
        Popup* view = ui->HardLevelView();
        ASSERT_TRUE(ui->IsOpen(view));
        EXPECT_EQ(view->Transform().Parent(), ui->LayerTransform(UIManager::Layer::HardLevel));
        EXPECT_TRUE(ui->IsShowPopup());

        // While it is up, an unlock press offers nothing.
        BoardingSlot* slot = s.Game()->BoardingSlots()[GameController::DEF_UNLOCK_SLOTS];
        const glm::vec2 at = s.ScreenPointOf(slot->BtnUnlock()->Transform().Position());
        s.Drag(at, at);
        EXPECT_FALSE(ui->IsOpen(ui->ToolView()));

        // It holds 3 s from its opening, fades for 0.25 s and closes itself.
        ASSERT_TRUE(s.RunUntil([&] { return !ui->IsOpen(view); }, 5.0));
        EXPECT_FALSE(ui->IsShowPopup());
        s.Drag(at, at);
        EXPECT_TRUE(ui->IsOpen(ui->ToolView()));
        ASSERT_TRUE(ViewButtons::PressMain(s, ui->ToolView()));
        EXPECT_FALSE(slot->Islock());
    }
}

TEST_F(ShellBoardTest, TheHardLevelTimingsFollowRealTime) {
    ASSERT_TRUE(board.Play(5, OneCar()));
    // Shown again from the start (as on a retry), with game time stopped: the banner keeps
    // its own real-time clock.
    UI()->ShowHardLevelView();
    Popup* view = UI()->HardLevelView();
    ASSERT_NE(view, nullptr);
    S().World().SetTimeScale(0.0);
    S().StepSeconds(HardLevelView::kHold + 0.1);
    EXPECT_TRUE(UI()->IsOpen(view));
    S().StepSeconds(HardLevelView::kFadeOut + 0.25);
    EXPECT_FALSE(UI()->IsOpen(view));
    S().World().SetTimeScale(1.0);
}

TEST_F(ShellBoardTest, AViewsMaskKeepsTapsOffTheBoard) {
    // The car stands left of the view's button, under its mask and panel.
    ASSERT_TRUE(board.Play(1, H::Lot({H::Car(0, 6, -3), H::Car(1, -6, -3)})));
    Vehicle* car = S().Vehicles()[1];
    const glm::vec3 parkedAt = car->Transform().Position();
    UI()->ShowShopView();
    S().StepSeconds(0.5);
    const glm::vec2 at = S().TapPointOf(car);
    EXPECT_TRUE(engine::ui::EventSystem::Of(S().World()).IsPointerOverUI(at));
    S().TapVehicle(car);
    S().StepSeconds(0.3);
    EXPECT_EQ(car->Transform().Position(), parkedAt);
    EXPECT_EQ(car->GetBoardingSlot(), nullptr);

    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->ShopView()));
    S().StepSeconds(0.4);
    EXPECT_FALSE(UI()->IsOpen(UI()->ShopView()));
    S().TapVehicle(car);
    EXPECT_TRUE(S().RunUntil([&] { return car->GetBoardingSlot() != nullptr; }, 2.0));
}

TEST_F(ShellBoardTest, TheInterfaceSurvivesANewSceneWithItsViewsClosed) {
    ASSERT_TRUE(board.Play(1, OneCar()));
    UIManager* ui = UI();
    ui->ShowSetting();
    S().StepSeconds(0.5);
    EXPECT_EQ(S().World().Clock().timeScale, 0.0);  // the settings stop the game
    ASSERT_TRUE(S().LoadLevel(1));
    EXPECT_EQ(UI(), ui);
    EXPECT_FALSE(ui->IsOpen(ui->SettingView()));
    EXPECT_FALSE(ui->IsShowPopup());
    EXPECT_EQ(S().World().Clock().timeScale, 1.0);
}

}  // namespace

namespace {

TEST_F(ShellBoardTest, TheHudGearOpensTheSettings) {
    // Level 1 is played with the HUD hidden; from level 2 on the gear is there.
    ASSERT_TRUE(board.Play(2, OneCar()));
    ASSERT_TRUE(S().WaitUntilReady());
    engine::GameObject* gear = nullptr;
    for (engine::ui::Button* b : engine::World::Current().FindObjectsOfType<engine::ui::Button>())
        if (b->GameObject()->Name() == "BtnSetting")
            gear = b->GameObject();
    ASSERT_NE(gear, nullptr);
    const glm::vec2 at = engine::ui::RectTransform::Of(gear)->ScreenRect().Center();
    // Top right, inside the screen.
    EXPECT_GT(at.x, S().World().ScreenWidth() * 0.75f);
    EXPECT_GT(at.y, S().World().ScreenHeight() * 0.8f);
    S().Drag(at, at);
    S().Step();
    EXPECT_TRUE(UI()->IsOpen(UI()->SettingView()));
    EXPECT_TRUE(UI()->IsShowPopup());
}

}  // namespace
