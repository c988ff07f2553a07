// One level played the way a player gets through a hard spot, every press at its place on the
// screen: each booster used once (the sort bought with coins), stuck with a locked slot left and
// the continue offer taken, a slot unlocked by video, stuck again with every slot open, the lose
// view and a retry of the same level.
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/passenger.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/boosters/game_ui.h"
#include "game/boosters/tool_data.h"
#include "game/boosters/tool_view.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/services/meta_services.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using H = BoardHarness;

constexpr int kShuffle = 0, kSort = 1, kVip = 2;
constexpr int kLevel = 4;

class BoosterRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MetaServices::SetRewarded([](std::function<void(bool)> done) { done(true); });
    }
    void TearDown() override { MetaServices::SetRewarded(nullptr); }

    BoardSession& S() { return board.Session(); }
    UIManager* UI() { return S().UI(); }
    GameUI* Hud() { return S().World().FindObjectOfType<GameUI>(); }

    // Three rows of six columns; each car drives straight up to the slots once the cars ahead
    // of it in its column have gone. Ten colours, so every colour has a car or two.
    static LevelData Lot() {
        std::vector<LotVehicleData> cars;
        const float rows[3] = {-2.0f, -6.0f, -10.0f};
        int color = 0;
        for (float z : rows)
            for (int column = 0; column < 6; ++column)
                cars.push_back(H::Car(color++ % 10, -5.5f + 2.2f * column, z));
        LevelData level = H::Lot({});
        level.vehicles = cars;
        return level;
    }

    void Press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const glm::vec2 at =
            engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
        S().Drag(at, at);
        S().Step();
    }
    int HeadColor() {
        Passenger* head = S().Queue()->PeakQueue();
        return head ? head->ColorId() : -1;
    }
    // A car on the lot with nothing ahead of it in its column.
    Vehicle* FreeCar(const std::function<bool(Vehicle*)>& want) {
        std::vector<Vehicle*> lot = S().LotVehicles();
        for (Vehicle* v : lot) {
            const glm::vec3 p = v->Transform().Position();
            bool clear = true;
            for (Vehicle* u : lot) {
                const glm::vec3 q = u->Transform().Position();
                if (u != v && std::fabs(q.x - p.x) < 1.0f && q.z > p.z)
                    clear = false;
            }
            if (clear && want(v))
                return v;
        }
        return nullptr;
    }
    // Quiet: nothing moving to a slot, no boarding, the queue at rest.
    bool Settle() {
        return S().RunUntil(
            [&] {
                if (S().Game()->IsBoarding() || S().Queue()->IsSorting())
                    return false;
                for (Vehicle* v : S().Vehicles())
                    if (BoardingSlot* slot = v->GetBoardingSlot(); slot && !slot->IsReady())
                        return false;
                return true;
            },
            20.0);
    }
    // Fills every open slot with cars the head passenger cannot board.
    void FillWithCarsTheHeadCannotBoard() {
        while (S().Game()->GetEmptySlot()) {
            const int head = HeadColor();
            Vehicle* car = FreeCar([head](Vehicle* v) { return v->ColorId() != head; });
            ASSERT_NE(car, nullptr)
                << "no car left that the head (colour " << head << ") cannot board";
            S().TapVehicle(car);
            ASSERT_TRUE(S().RunUntil([&] { return car->GetBoardingSlot() != nullptr; }, 2.0));
        }
    }

    H board;
};

TEST_F(BoosterRunTest, EachBoosterOnceAContinueAndThenTheLoseViewAndARetry) {
    ASSERT_TRUE(board.Play(kLevel, Lot()));
    ASSERT_TRUE(S().WaitUntilReady());
    UserData::SetToolBoster(kShuffle, 1);
    UserData::SetToolBoster(kVip, 1);
    const int sortPrice = ToolData::Booster(kSort).Prices;
    UserData::SetCoin(sortPrice + 50);
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    const int passengers = S().Queue()->PassengerCount();
    ASSERT_EQ(passengers, 18 * 4);

    // The shuffle: one from the stock, the cars' colours dealt again.
    std::vector<int> before;
    for (Vehicle* v : S().Vehicles())
        before.push_back(v->ColorId());
    Press(Hud()->ToolButton(kShuffle));
    EXPECT_EQ(UserData::GetToolBoster(kShuffle), 0);
    std::vector<int> after;
    for (Vehicle* v : S().Vehicles())
        after.push_back(v->ColorId());
    EXPECT_NE(after, before);
    S().StepSeconds(1.2);  // the HUD back

    // The VIP slot: a car of the head's colour picked from wherever it stands.
    Press(Hud()->ToolButton(kVip));
    EXPECT_EQ(UserData::GetToolBoster(kVip), 0);
    ASSERT_TRUE(S().Game()->IsUseVipSlot());
    const int head = HeadColor();
    Vehicle* vipCar = nullptr;
    for (Vehicle* v : S().LotVehicles())
        if (v->ColorId() == head)
            vipCar = v;
    ASSERT_NE(vipCar, nullptr);
    S().TapVehicle(vipCar);
    ASSERT_TRUE(
        S().RunUntil([&] { return S().Queue()->PassengerCount() <= passengers - 4; }, 10.0));
    // The portal's end brings the HUD back.
    ASSERT_TRUE(S().RunUntil([&] { return Hud()->IngameElements()->Interactable(); }, 5.0));
    ASSERT_TRUE(Settle());

    // The sort, bought with coins (none in stock): charged once, used at once.
    Press(Hud()->ToolButton(kSort));
    ASSERT_TRUE(UI()->IsOpen(UI()->ToolView()));
    auto* offer = dynamic_cast<ToolView*>(UI()->ToolView());
    ASSERT_TRUE(S().RunUntil([&] { return offer->IsAllowClick(); }, 1.0));
    const int coins = UserData::Coin();  // the VIP car's four seats paid on top
    ASSERT_GE(coins, sortPrice);
    Press(offer->BtnCoin());
    EXPECT_EQ(UserData::Coin(), coins - sortPrice);
    EXPECT_EQ(UserData::GetToolBoster(kSort), 0);
    ASSERT_TRUE(Settle());

    // Stuck with two slots still locked: the continue offer, taken by video, sorts the queue
    // for the parked cars and opens the fifth slot.
    FillWithCarsTheHeadCannotBoard();
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->ToolView()); }, 3.0));
    EXPECT_EQ(UI()->ToolViewData().IdTool, ToolData::ID_CONTINUE);
    EXPECT_FALSE(S().IsPlaying());
    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->ToolView()));
    EXPECT_TRUE(S().IsPlaying());
    BoardingSlot* fifth = S().Game()->BoardingSlots()[4];
    BoardingSlot* sixth = S().Game()->BoardingSlots()[5];
    EXPECT_FALSE(fifth->Islock());
    EXPECT_TRUE(sixth->Islock());
    ASSERT_TRUE(Settle());
    const int coinsBeforeVideo = UserData::Coin();

    // The last slot, for a video: its unlock button offers it.
    const glm::vec2 unlock = S().ScreenPointOf(sixth->BtnUnlock()->Transform().Position());
    S().Drag(unlock, unlock);
    ASSERT_TRUE(UI()->IsOpen(UI()->ToolView()));
    EXPECT_EQ(UI()->ToolViewData().IdTool, ToolData::ID_VIDEO_ONLY);
    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->ToolView()));
    EXPECT_FALSE(sixth->Islock());
    EXPECT_EQ(UserData::Coin(), coinsBeforeVideo);
    ASSERT_TRUE(S().RunUntil([&] { return !UI()->IsShowPopup(); }, 1.0));

    // Stuck with every slot open: the lose view, and its retry plays the level again.
    FillWithCarsTheHeadCannotBoard();
    ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->LoseView()); }, 3.0));
    EXPECT_FALSE(UI()->IsOpen(UI()->ToolView()));
    ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->LoseView()));
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_EQ(UserData::CurrentLevel(), kLevel);
    EXPECT_EQ(S().Vehicles().size(), 18u);
    EXPECT_EQ(S().Queue()->PassengerCount(), passengers);
    EXPECT_TRUE(S().Game()->BoardingSlots()[4]->Islock());
    // What was spent stays spent.
    EXPECT_EQ(UserData::GetToolBoster(kShuffle), 0);
    EXPECT_EQ(UserData::GetToolBoster(kSort), 0);
    EXPECT_EQ(UserData::GetToolBoster(kVip), 0);
    EXPECT_EQ(UserData::Coin(), coinsBeforeVideo);
}

}  // namespace
