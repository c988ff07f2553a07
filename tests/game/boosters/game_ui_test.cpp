// The level's HUD over a real board, pressed through the pointer at the buttons' places on the
// screen: the booster buttons with their stocks and offers, the HUD hidden while a booster
// works, the VIP pick with its cancel, the claim of one of each booster, and what levels 1 and
// 2 show.
#include "game/boosters/game_ui.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rig_graphic.h"
#include "engine/ui/text.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/queue_controller.h"
#include "game/board/vehicle.h"
#include "game/boosters/btn_tools.h"
#include "game/boosters/claim_tool_view.h"
#include "game/boosters/hard_level_view.h"
#include "game/boosters/tool_data.h"
#include "game/boosters/tool_view.h"
#include "game/boosters/ui_hard_level.h"
#include "game/core/debug_options.h"
#include "game/core/event_manager.h"
#include "game/core/user_data.h"
#include "game/meta/shop_view.h"
#include "game/services/meta_services.h"
#include "game/ui/language.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using H = BoardHarness;

constexpr int kShuffle = 0, kSort = 1, kVip = 2;

class GameUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
        MetaServices::SetRewarded([this](std::function<void(bool)> done) { done(videoWatched); });
    }
    void TearDown() override {
        MetaServices::SetTracker(nullptr);
        MetaServices::SetRewarded(nullptr);
    }

    BoardSession& S() { return board.Session(); }
    UIManager* UI() { return S().UI(); }
    GameUI* Hud() { return S().World().FindObjectOfType<GameUI>(); }

    // Three cars of three colours on level 2 (no hard-level banner, the boosters open).
    bool PlayLevel(int level = 2) {
        return board.Play(level, H::Lot({H::Car(0, -4, -3), H::Car(1, 0, -3), H::Car(2, 4, -3)},
                                        {0, 0})) &&
               S().WaitUntilReady();
    }
    // A tap at the button's place on the screen, as a player's.
    void Press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const glm::vec2 at =
            engine::ui::RectTransform::Of(button->GameObject())->ScreenRect().Center();
        S().Drag(at, at);
        S().Step();
    }
    void PressTool(int idTool) { Press(Hud()->ToolButton(idTool)); }
    bool HudShown() {
        engine::ui::CanvasGroup* group = Hud()->IngameElements();
        return group->Alpha() == 1.0f && group->Interactable() && group->BlocksRaycasts();
    }
    bool HudHidden() {
        engine::ui::CanvasGroup* group = Hud()->IngameElements();
        return group->Alpha() == 0.0f && !group->Interactable() && !group->BlocksRaycasts();
    }
    ToolView* Offer() { return dynamic_cast<ToolView*>(UI()->ToolView()); }
    bool OfferOpen() { return UI()->IsOpen(UI()->ToolView()); }
    void PastPopIn() {
        S().RunUntil([&] { return Offer() && Offer()->IsAllowClick(); }, 1.0);
    }

    H board;
    std::vector<std::string> events;
    bool videoWatched = true;
};

TEST_F(GameUITest, LevelOneShowsNoHudNoBoostersAndNoCounters) {
    ASSERT_TRUE(PlayLevel(1));
    EXPECT_TRUE(HudHidden());
    EXPECT_FALSE(Hud()->BtnToolsRow()->ActiveSelf());
    EXPECT_FALSE(UI()->CurrencyOverlayState());
    // A tap where the hidden gear sits reaches nothing of the HUD.
    Press(Hud()->BtnSetting());
    EXPECT_FALSE(UI()->IsOpen(UI()->SettingView()));
}

TEST_F(GameUITest, LevelTwoShowsTheHudTheBoostersTheCountersAndTheLevelAndCount) {
    ASSERT_TRUE(PlayLevel(2));
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(Hud()->BtnToolsRow()->ActiveInHierarchy());
    EXPECT_TRUE(UI()->CurrencyOverlayState());
    EXPECT_FALSE(Hud()->ToolUI()->ActiveSelf());
    EXPECT_EQ(Hud()->TextLevel()->TextElement()->GetText(), "Level 2");
    EXPECT_EQ(Hud()->TextPassengerCount()->GetText(),
              std::to_string(S().Queue()->PassengerCount()));
    EXPECT_EQ(S().Queue()->PassengerCount(), 12);

    // The count follows the queue: one car parks and its four passengers board.
    S().TapVehicle(S().Vehicles()[0]);
    ASSERT_TRUE(S().RunUntil([&] { return S().Queue()->PassengerCount() == 8; }, 10.0));
    S().Step();
    EXPECT_EQ(Hud()->TextPassengerCount()->GetText(), "8");
}

TEST_F(GameUITest, TheBadgeShowsThePlusAtStockZeroAndTheCountAbove) {
    struct Case {
        int stock;
        bool plus;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, true, nullptr}, {1, false, "1"}, {3, false, "3"}, {250, false, "250"}};
    ASSERT_TRUE(PlayLevel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        for (int tool = 0; tool < 3; ++tool)
            UserData::SetToolBoster(tool, c.stock);
        EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);  // every button re-reads
        for (int tool = 0; tool < 3; ++tool) {
            BtnTools* button = Hud()->Tool(tool);
            EXPECT_EQ(button->IconPlus()->ActiveInHierarchy(), c.plus) << tool;
            EXPECT_EQ(button->TextUseCount()->GameObject()->ActiveInHierarchy(), !c.plus) << tool;
            if (c.text) {
                EXPECT_EQ(button->TextUseCount()->GetText(), c.text) << tool;
            }
        }
    }
    // A stock granted between levels shows from the next level's start, and a press uses it.
    UserData::SetToolBoster(kSort, 0);
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    UserData::SetToolBoster(kSort, 1);
    S().Game()->LoadLevel();
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_EQ(Hud()->Tool(kSort)->TextUseCount()->GetText(), "1");
    PressTool(kSort);
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(UserData::GetToolBoster(kSort), 0);
}

TEST_F(GameUITest, UsingABoosterTakesOneAndHidesTheHudForItsEffect) {
    ASSERT_TRUE(PlayLevel());
    UserData::SetToolBoster(kShuffle, 3);
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    PressTool(kShuffle);
    EXPECT_EQ(UserData::GetToolBoster(kShuffle), 2);
    EXPECT_EQ(Hud()->Tool(kShuffle)->TextUseCount()->GetText(), "2");
    EXPECT_FALSE(OfferOpen());
    EXPECT_TRUE(HudHidden());
    // While hidden, neither another booster nor the gear answers.
    UserData::SetToolBoster(kSort, 1);
    PressTool(kSort);
    EXPECT_EQ(UserData::GetToolBoster(kSort), 1);
    Press(Hud()->BtnSetting());
    EXPECT_FALSE(UI()->IsOpen(UI()->SettingView()));
    // Back after the button's effect time (1 s of game time; 0.15 s went on the presses).
    S().StepSeconds(Hud()->Tool(kShuffle)->EffectDuration() - 0.3);
    EXPECT_TRUE(HudHidden());
    S().StepSeconds(0.25);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Hud()->Tool(kSort)->TextUseCount()->GetText(), "1");
}

TEST_F(GameUITest, AtStockZeroThePressOffersTheBoosterAndTooFewCoinsChangeNothing) {
    ASSERT_TRUE(PlayLevel());
    const DataTool& sort = ToolData::Booster(kSort);
    UserData::SetCoin(sort.Prices - 1);
    PressTool(kSort);
    ASSERT_TRUE(OfferOpen());
    EXPECT_EQ(Offer()->CurrentDataTool().IdTool, kSort);
    PastPopIn();
    events.clear();
    Press(Offer()->BtnCoin());
    EXPECT_TRUE(UI()->IsOpen(UI()->ShopView()));
    EXPECT_TRUE(OfferOpen());
    EXPECT_EQ(UserData::Coin(), sort.Prices - 1);
    EXPECT_EQ(UserData::GetToolBoster(kSort), 0);
    EXPECT_TRUE(HudShown());
    EXPECT_FALSE(S().Queue()->IsSorting());
    // The wish to buy is logged, and the shop logs its first opening.
    EXPECT_EQ(events, (std::vector<std::string>{"Coin_" + sort.TitleTool, "First_shop"}));
}

TEST_F(GameUITest, BuyingWithCoinsChargesOnceAndUsesTheBoosterAtOnce) {
    ASSERT_TRUE(PlayLevel());
    const DataTool& shuffle = ToolData::Booster(kShuffle);
    UserData::SetCoin(shuffle.Prices + 30);
    PressTool(kShuffle);
    PastPopIn();
    Press(Offer()->BtnCoin());
    EXPECT_EQ(UserData::Coin(), 30);
    EXPECT_EQ(UserData::GetToolBoster(kShuffle), 0);
    EXPECT_TRUE(HudHidden());  // used at once
    EXPECT_TRUE(Hud()->Tool(kShuffle)->IconPlus()->ActiveInHierarchy());
    S().StepSeconds(1.5);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(UserData::Coin(), 30);
}

// The shop opened from the coin counter sells a booster in the middle of the level: back on
// the board the button shows it, and a press uses it rather than offering another for coins.
TEST_F(GameUITest, ABoosterBoughtInTheShopOverTheLevelShowsOnItsButtonAndIsUsedByAPress) {
    ASSERT_TRUE(PlayLevel());
    const DataTool& shuffle = ToolData::Booster(kShuffle);
    UserData::SetCoin(shuffle.Prices + 30);
    UI()->OnClickCurrency();
    auto* shop = dynamic_cast<ShopView*>(UI()->ShopView());
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(S().RunUntil([&] { return shop->IsAllowClick(); }, 1.0));
    shop->OnClickBuy(kShuffle);  // the rows are in booster order
    ASSERT_EQ(UserData::GetToolBoster(kShuffle), 1);
    shop->OnClickBack();
    ASSERT_TRUE(S().RunUntil([&] { return !UI()->IsOpen(shop); }, 1.0));
    BtnTools* button = Hud()->Tool(kShuffle);
    EXPECT_FALSE(button->IconPlus()->ActiveInHierarchy());
    EXPECT_EQ(button->TextUseCount()->GetText(), "1");

    PressTool(kShuffle);
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(UserData::GetToolBoster(kShuffle), 0);
    EXPECT_EQ(UserData::Coin(), 30);
    EXPECT_TRUE(HudHidden());  // the shuffle plays
}

TEST_F(GameUITest, AWatchedVideoUsesTheBoosterForFreeAndAMissedOneChangesNothing) {
    ASSERT_TRUE(PlayLevel());
    UserData::SetCoin(500);
    videoWatched = false;
    PressTool(kSort);
    PastPopIn();
    Press(Offer()->BtnAds());
    EXPECT_TRUE(OfferOpen());
    EXPECT_TRUE(HudShown());
    videoWatched = true;
    Press(Offer()->BtnAds());
    EXPECT_TRUE(HudHidden());
    EXPECT_EQ(UserData::Coin(), 500);
    EXPECT_EQ(UserData::GetToolBoster(kSort), 0);
}

TEST_F(GameUITest, CancellingTheVipPickGivesTheBoosterBack) {
    ASSERT_TRUE(PlayLevel());
    UserData::SetToolBoster(kVip, 2);
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    PressTool(kVip);
    EXPECT_EQ(UserData::GetToolBoster(kVip), 1);
    EXPECT_TRUE(S().Game()->IsUseVipSlot());
    EXPECT_TRUE(HudHidden());
    ASSERT_TRUE(Hud()->ToolUI()->ActiveInHierarchy());
    // The pick waits for as long as the player needs.
    S().StepSeconds(3.0);
    EXPECT_TRUE(Hud()->ToolUI()->ActiveInHierarchy());

    Press(Hud()->BtnCancelTool());
    EXPECT_FALSE(Hud()->ToolUI()->ActiveSelf());
    EXPECT_FALSE(S().Game()->IsUseVipSlot());
    EXPECT_EQ(UserData::GetToolBoster(kVip), 2);
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Hud()->Tool(kVip)->TextUseCount()->GetText(), "2");
}

TEST_F(GameUITest, APickedCarGoesToTheVipSlotAndThenTheVipBoosterSaysTheSlotIsTaken) {
    ASSERT_TRUE(PlayLevel());
    UserData::SetToolBoster(kVip, 2);
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    PressTool(kVip);
    S().TapVehicle(S().Vehicles()[2]);
    // Any switch of the HUD hides the pick panel; the portal brings the HUD back.
    EXPECT_FALSE(Hud()->ToolUI()->ActiveSelf());
    ASSERT_TRUE(S().RunUntil([&] { return HudShown(); }, 5.0));
    EXPECT_TRUE(S().Game()->VipSlot()->GameObject()->ActiveInHierarchy());
    PressTool(kVip);
    EXPECT_EQ(UserData::GetToolBoster(kVip), 1);
    EXPECT_FALSE(S().Game()->IsUseVipSlot());
    EXPECT_FALSE(OfferOpen());
    EXPECT_TRUE(HudShown());
}

TEST_F(GameUITest, AVipPickLeftOpenEndsWithTheLevel) {
    ASSERT_TRUE(PlayLevel());
    UserData::SetToolBoster(kVip, 1);
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, true);
    PressTool(kVip);
    ASSERT_TRUE(S().Game()->IsUseVipSlot());
    // As a retry after a loss does.
    S().Game()->LoadLevel();
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_FALSE(S().Game()->IsUseVipSlot());
    EXPECT_FALSE(Hud()->ToolUI()->ActiveSelf());
    S().TapVehicle(S().Vehicles()[0]);
    S().StepSeconds(3.0);
    EXPECT_FALSE(S().Game()->VipSlot()->GameObject()->ActiveSelf());
}

TEST_F(GameUITest, ATogglingOfTheHudHidesThePickPanel) {
    ASSERT_TRUE(PlayLevel());
    for (bool on : {true, false}) {
        Hud()->ToolUI()->SetActive(true);
        EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, on);
        EXPECT_FALSE(Hud()->ToolUI()->ActiveSelf()) << on;
    }
}

TEST_F(GameUITest, ClaimingAddsOneToEachStockAndTheIconsFlyIntoTheButtons) {
    ASSERT_TRUE(PlayLevel());
    const int before[3] = {0, 2, 7};
    for (int tool = 0; tool < 3; ++tool)
        UserData::SetToolBoster(tool, before[tool]);
    // Nothing without a popup showing.
    EventManager::EmitEvent(EVENT_TYPE::CLAIM_TOOL);
    EXPECT_FALSE(UI()->IsOpen(UI()->ClaimToolView()));

    UI()->ShowShopView();
    EventManager::EmitEvent(EVENT_TYPE::CLAIM_TOOL);
    auto* claim = dynamic_cast<ClaimToolView*>(UI()->ClaimToolView());
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(UI()->IsOpen(claim));
    ASSERT_TRUE(S().RunUntil([&] { return claim->IsAllowClick(); }, 1.0));
    EventManager::EmitEvent(EVENT_TYPE::TOGGLE_UI, false);  // as while a booster works
    Press(claim->BtnClaim());
    for (int tool = 0; tool < 3; ++tool)
        EXPECT_EQ(UserData::GetToolBoster(tool), before[tool] + 1) << tool;
    EXPECT_FALSE(claim->BtnClaim()->GameObject()->ActiveSelf());
    // A second press finds no button: the gift is given once.
    Press(claim->BtnClaim());
    EXPECT_EQ(UserData::GetToolBoster(kShuffle), 1);

    // Mid-flight each icon is on its way.
    S().StepSeconds(0.25);
    for (int tool = 0; tool < 3; ++tool)
        EXPECT_TRUE(claim->IconPreview(tool)->ActiveSelf()) << tool;
    // Each lands on its button and hides there (read before the closing view grows).
    ASSERT_TRUE(S().RunUntil([&] { return !claim->IconPreview(kVip)->ActiveSelf(); }, 0.5));
    for (int tool = 0; tool < 3; ++tool) {
        EXPECT_FALSE(claim->IconPreview(tool)->ActiveSelf()) << tool;
        const glm::vec3 landed = claim->IconPreview(tool)->Transform().Position();
        const glm::vec3 button = Hud()->PosIcons()[tool]->Position();
        EXPECT_LT(glm::distance(glm::vec2(landed), glm::vec2(button)), 1.0f) << tool;
    }
    // Then the HUD comes back showing the new stocks, and the view closes.
    ASSERT_TRUE(S().RunUntil([&] { return !UI()->IsOpen(claim); }, 1.0));
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(Hud()->Tool(kShuffle)->TextUseCount()->GetText(), "1");
    EXPECT_EQ(Hud()->Tool(kSort)->TextUseCount()->GetText(), "3");
    EXPECT_EQ(Hud()->Tool(kVip)->TextUseCount()->GetText(), "8");
}

TEST_F(GameUITest, TheGearOpensTheSettingsOnlyWithNoPopupAndTheBoardTakingTaps) {
    ASSERT_TRUE(PlayLevel());
    UI()->ShowShopView();
    S().StepSeconds(0.5);
    Hud()->OnClickSetting();
    EXPECT_FALSE(UI()->IsOpen(UI()->SettingView()));
    UI()->HideAllViews();

    Hud()->OnClickSetting();
    EXPECT_TRUE(UI()->IsOpen(UI()->SettingView()));
    UI()->HideAllViews();

    // Every car sent: the board takes no more taps while the last passengers board.
    for (Vehicle* car : S().Vehicles())
        S().TapVehicle(car);
    ASSERT_TRUE(S().RunUntil([&] { return !S().Game()->Interactable(); }, 5.0));
    ASSERT_TRUE(S().IsPlaying());
    Hud()->OnClickSetting();
    EXPECT_FALSE(UI()->IsOpen(UI()->SettingView()));
}

TEST_F(GameUITest, TheHardLevelBannerPlaysHoldsAndHidesItself) {
    ASSERT_TRUE(PlayLevel());
    UIHardLevel* banner = Hud()->HardLevel();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->GameObject()->ActiveSelf());
    EventManager::EmitEvent(EVENT_TYPE::HARD_LEVEL);
    EXPECT_TRUE(banner->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(banner->Cv()->Alpha(), 1.0f);
    EXPECT_EQ(banner->Skeleton()->Animator().Current(0), "animation");
    S().StepSeconds(UIHardLevel::kHold - 0.1);
    EXPECT_TRUE(banner->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(banner->Cv()->Alpha(), 1.0f);
    S().StepSeconds(0.1 + UIHardLevel::kFadeOut + 0.1);
    EXPECT_FALSE(banner->GameObject()->ActiveSelf());

    // The view a hard level opens plays the same badge.
    UI()->ShowHardLevelView();
    auto* view = dynamic_cast<HardLevelView*>(UI()->HardLevelView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Skeleton()->Animator().Current(0), "animation");
}

TEST_F(GameUITest, TheTestInputsExistOnlyInADebugRun) {
    ASSERT_TRUE(PlayLevel());
    EXPECT_EQ(Hud()->TestBox(), nullptr);
    EXPECT_EQ(Hud()->TestTheme(), nullptr);
}

TEST_F(GameUITest, InADebugRunTheTestBoxLoadsALevelAndTheThemePickerSwitchesTheTheme) {
    DebugOptions::SetEnabled(true);
    const LevelData lot = H::Lot({H::Car(0, -4, -3), H::Car(1, 0, -3), H::Car(2, 4, -3)});
    board.WriteLevel(7, lot);
    const bool played = PlayLevel(3);
    DebugOptions::SetEnabled(false);
    ASSERT_TRUE(played);
    ASSERT_NE(Hud()->TestBox(), nullptr);
    ASSERT_NE(Hud()->TestTheme(), nullptr);
    for (const char* bad : {"", "abc", "7x", "-3", "0", " 7"}) {
        SCOPED_TRACE(bad);
        Hud()->TestBox()->SetText(bad);
        Hud()->OnTest();
        EXPECT_EQ(UserData::CurrentLevel(), 3);
    }
    Hud()->TestBox()->SetText("7");
    Hud()->OnTest();
    EXPECT_EQ(UserData::CurrentLevel(), 7);
    ASSERT_TRUE(S().WaitUntilReady());
    EXPECT_EQ(Hud()->TextLevel()->TextElement()->GetText(), "Level 7");

    Hud()->TestTheme()->SetValue(2);
    EXPECT_EQ(UserData::CurrentTheme(), 2);
    EXPECT_EQ(S().Game()->CurrentTheme(), 2);
}

}  // namespace
