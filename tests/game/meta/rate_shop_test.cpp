// The rating prompt (once, at the level the remote values name, with their declared defaults;
// the store page through the opener hook) and the shop (the popup's currency display kept and
// put back, the free tickets for a video, the boosters for coins, the section scroll).
#include "engine/prefs/preference_store.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/user_data.h"
#include "game/meta/item_free_gems.h"
#include "game/meta/rate_view.h"
#include "game/meta/shop_view.h"
#include "game/meta/store_link.h"
#include "game/services/meta_services.h"
#include "game/services/qf_data.h"
#include "game/ui/ui_fixture_game.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using H = BoardHarness;

LevelData TwoCars() { return H::Lot({H::Car(0, -3, -3), H::Car(1, 3, -3)}); }

class RatePromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StoreLink::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { StoreLink::SetOpener(nullptr); }
    bool RateOpen() { return board->UI()->IsOpen(board->UI()->RateView()); }

    BoardHarness board;
    std::vector<std::string> opened;
};

TEST_F(RatePromptTest, OpensOnceAtItsLevelFromTheDeclaredDefaults) {
    ASSERT_TRUE(board.Play(6, TwoCars()));
    EXPECT_FALSE(RateOpen());
    // No fetch has stored a value: the declared defaults answer, offered at level 7.
    EXPECT_FALSE(engine::PreferenceStore::Current().HasKey("rating_popup"));
    EXPECT_TRUE(QuillfenSDK::QF_Data::GetBoolData("rating_popup"));
    EXPECT_EQ(QuillfenSDK::QF_Data::GetIntData("rating_location"), 7);
    ASSERT_TRUE(board.Play(7, TwoCars()));
    ASSERT_TRUE(RateOpen());
    EXPECT_NE(dynamic_cast<RateView*>(board->UI()->RateView()), nullptr);
    EXPECT_TRUE(UserData::CheckUniqueKey("showRating"));

    // Rate: the fixed store address goes to the opener, and the prompt fades out.
    ASSERT_TRUE(ViewButtons::PressMain(board.Session(), board->UI()->RateView()));
    board->StepSeconds(0.4);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.tollberry.game"});
    EXPECT_FALSE(RateOpen());

    // Level 7 again (a retry after a loss): asked once is asked enough.
    ASSERT_TRUE(board.Play(7, TwoCars()));
    EXPECT_FALSE(RateOpen());
}

TEST_F(RatePromptTest, AFetchedValueDecides) {
    struct Case {
        int popup, location;
        bool shown;
    };
    for (const Case& c : {Case{0, 7, false}, Case{1, 3, false}, Case{1, 7, true}}) {
        SCOPED_TRACE(std::to_string(c.popup) + " at " + std::to_string(c.location));
        engine::PreferenceStore::Current().DeleteKey("showRating");
        engine::PreferenceStore::Current().SetInt("rating_popup", c.popup);
        engine::PreferenceStore::Current().SetInt("rating_location", c.location);
        ASSERT_TRUE(board.Play(7, TwoCars()));
        EXPECT_EQ(RateOpen(), c.shown);
    }
}

TEST_F(RatePromptTest, LaterClosesWithoutTheStore) {
    ASSERT_TRUE(board.Play(7, TwoCars()));
    ASSERT_TRUE(RateOpen());
    ASSERT_TRUE(ViewButtons::PressClose(board.Session(), board->UI()->RateView()));
    board->StepSeconds(0.4);
    EXPECT_FALSE(RateOpen());
    EXPECT_TRUE(opened.empty());
}

TEST(StoreLinkTest, TheAddressIsFixedAndTheWebPageBacksItUp) {
    EXPECT_STREQ(StoreLink::URL, "market://details?id=com.tollberry.game");
    std::vector<std::string> asked;
    StoreLink::SetOpener([&](const std::string& url) {
        asked.push_back(url);
        return url.rfind("https://", 0) == 0;  // a desktop without a store app
    });
    EXPECT_TRUE(StoreLink::Open());
    EXPECT_EQ(asked, (std::vector<std::string>{
                         StoreLink::URL,
                         "https://play.google.com/store/apps/details?id=com.tollberry.game"}));
    // Without an opener (headless) nothing is launched: the address is recorded.
    StoreLink::SetOpener(nullptr);
    StoreLink::ClearRecorded();
    EXPECT_TRUE(StoreLink::Open());
    EXPECT_EQ(StoreLink::Recorded(), std::vector<std::string>{StoreLink::URL});
    StoreLink::ClearRecorded();
}

class ShopTest : public ui_game_test::InterfaceFixture {
  protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
    }
    void TearDown() override {
        MetaServices::SetTracker(nullptr);
        MetaServices::SetRewarded(nullptr);
        InterfaceFixture::TearDown();
    }
    ShopView* OpenShop() {
        ui->ShowShopView();
        Seconds(0.5);
        return dynamic_cast<ShopView*>(ui->ShopView());
    }
    void Videos(bool watched) {
        MetaServices::SetRewarded([watched](std::function<void(bool)> done) { done(watched); });
    }
    std::vector<std::string> events;
};

TEST_F(ShopTest, ThePopupShowsTheCurrencyAndPutsItBackAsItWas) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        ui->EnableCurrencyOverlay(shown);
        ShopView* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(shop->IsStatic());
        EXPECT_TRUE(ui->CurrencyOverlayState());
        shop->OnClickBack();
        Seconds(0.5);
        EXPECT_FALSE(ui->IsOpen(shop));
        EXPECT_EQ(ui->CurrencyOverlayState(), shown);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"First_shop", "Return_shop"}));
}

TEST_F(ShopTest, AWatchedVideoAddsTwoTicketsAndAMissedOneNone) {
    ShopView* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->FreeGems(), nullptr);
    EXPECT_EQ(shop->FreeGems()->GemsFree(), 2);
    const int before = UserData::Ticket();  // 50 on a fresh save
    EXPECT_EQ(before, 50);
    Videos(false);
    shop->FreeGems()->OnClickFreeGems();
    EXPECT_EQ(UserData::Ticket(), 50);
    EXPECT_FALSE(ui->AllowToast());  // "No video right now" is up
    Videos(true);
    shop->FreeGems()->OnClickFreeGems();
    EXPECT_EQ(UserData::Ticket(), 52);
    Seconds(2.0);  // the tickets fly and the counter counts up
    EXPECT_EQ(ui->GemsPoolSize() > 0, true);
}

TEST_F(ShopTest, BoostersCostTheirCoinPrice) {
    ShopView* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Boosters().size(), 3u);
    const DataTool& sort = shop->Boosters()[1];
    UserData::SetCoin(sort.Prices);
    shop->OnClickBuy(1);
    EXPECT_EQ(UserData::Coin(), 0);
    EXPECT_EQ(UserData::GetToolBoster(sort.IdTool), 1);
    shop->OnClickBuy(1);  // short of coins: nothing changes
    EXPECT_EQ(UserData::Coin(), 0);
    EXPECT_EQ(UserData::GetToolBoster(sort.IdTool), 1);
}

// The section buttons sit above the list, lip and all: rows scrolled up under them must not
// cover part of the buttons.
TEST_F(ShopTest, TheSectionButtonsStayClearOfTheList) {
    ShopView* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const float listTop =
        engine::ui::RectTransform::Of(shop->ScrollList()->GameObject())->ScreenRect().max.y;
    for (const char* name : {"BtnSectionFree", "BtnSectionBoosters"}) {
        engine::GameObject* tab = shop->GameObject()->FindChild(std::string("Panel/Panel/") + name);
        ASSERT_NE(tab, nullptr) << name;
        // The lip hangs below the button's own rectangle.
        engine::GameObject* lip = tab->FindChild("Lip");
        ASSERT_NE(lip, nullptr) << name;
        EXPECT_GE(engine::ui::RectTransform::Of(lip)->ScreenRect().min.y, listTop - 0.5f) << name;
    }
}

TEST_F(ShopTest, SectionButtonsGlideTheList) {
    ShopView* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    engine::ui::ScrollRect* list = shop->ScrollList();
    Frames(2);
    shop->ScollData(0);
    Seconds(0.25);
    const float halfway = list->VerticalNormalizedPosition();
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    Seconds(0.3);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.0f, 1e-3f);
    shop->ScrollToSection(1.0f);
    Seconds(0.55);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1.0f, 1e-3f);
}

}  // namespace
