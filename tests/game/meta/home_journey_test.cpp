// A fresh save played as a new player plays it, headless: levels 1 and 2 won, home after level
// 2 with the bus driving on to sign 3, the daily reward claimed, the wheel tried, the ranking
// opened, the shop's free tickets taken for a video, back to the road and on to level 3. The
// saved values at the end are checked against amounts worked out by hand (below).
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/board/game_controller.h"
#include "game/core/user_data.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/home_controller.h"
#include "game/meta/home_sign.h"
#include "game/meta/item_free_gems.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/rank_view.h"
#include "game/meta/shop_view.h"
#include "game/scenes/home_scene.h"
#include "game/services/meta_services.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using H = BoardHarness;

// One car of four seats and its four passengers: one tap wins, and the car pays 4 coins.
LevelData OneCar() { return H::Lot({H::Car(0, 0, -3)}); }

class HomeJourneyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
        // The video is watched to the end.
        MetaServices::SetRewarded([this](std::function<void(bool)> done) {
            ++videos;
            done(true);
        });
    }
    void TearDown() override {
        MetaServices::SetTracker(nullptr);
        MetaServices::SetRewarded(nullptr);
    }
    BoardSession& S() { return board.Session(); }
    UIManager* UI() { return S().UI(); }
    // One tap wins the level on screen; the level-complete view's main button leads on.
    void WinAndGoOn() {
        ASSERT_TRUE(S().WaitUntilReady());
        S().TapVehicle(S().Vehicles()[0]);
        ASSERT_TRUE(S().RunUntil([&] { return UI()->IsOpen(UI()->WinView()); }, 10.0));
        ASSERT_TRUE(ViewButtons::PressMain(S(), UI()->WinView()));
    }

    H board;
    std::vector<std::string> events;
    int videos = 0;
};

TEST_F(HomeJourneyTest, AFreshSaveWinsTwoLevelsComesHomeAndPlaysOn) {
    for (int map : {2, 3})
        board.WriteLevel(map, OneCar());
    ASSERT_TRUE(board.Play(1, OneCar()));
    WinAndGoOn();
    ASSERT_TRUE(
        S().RunUntil([&] { return S().IsPlaying() && UserData::CurrentLevel() == 2; }, 5.0));
    WinAndGoOn();

    // Level 2 won: the counter is 3 and the home scene comes.
    ASSERT_TRUE(S().RunUntil([] { return HomeController::Instance() != nullptr; }, 5.0));
    HomeController* home = HomeController::Instance();
    EXPECT_EQ(UserData::CurrentLevel(), 3);
    EXPECT_EQ(home->EnvIndex(), 0);  // the road still shows level 2 at the bus
    EXPECT_EQ(home->Signs()[0]->TextLevel()->GetText(), "2");
    EXPECT_EQ(home->Signs()[1]->TextLevel()->GetText(), "3");
    EXPECT_FALSE(home->IsPlayShown());
    // The splash (1.5 s), the lead (1 s) and the drive (2 s): the bus at sign 3, lit.
    ASSERT_TRUE(S().RunUntil([&] { return home->IsDriving(); }, 3.0));
    ASSERT_TRUE(S().RunUntil([&] { return !home->IsDriving(); }, 4.0));
    EXPECT_NEAR(glm::distance(home->Bus()->LocalPosition(), HomeScene::Stops()[1]), 0.0f, 0.05f);
    EXPECT_EQ(home->Signs()[1]->SignMaterial(), home->SignMaterial(1));
    EXPECT_TRUE(home->IsPlayShown());
    S().StepSeconds(0.6);  // the tab bar is back up

    // The daily reward, page 1: day 1 is claimable on the calendar's first showing.
    home->OnNavigateView(1);
    S().StepSeconds(0.3);
    auto* daily = home->Page(1)->GetComponentInChildren<DailyRewardView>();
    ASSERT_NE(daily, nullptr);
    daily->OnCLickClaim();
    EXPECT_TRUE(daily->IsSeeYouShown());

    // The wheel, page 0: on a fresh save the first spin waits for level 6, so at level 3 the
    // press is refused with its toast (the roll table is not reached, the seeded draw unused).
    home->OnNavigateView(0);
    S().StepSeconds(0.3);
    auto* wheel = home->Page(0)->GetComponentInChildren<LuckyWheelView>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->IsEnableSpin());
    wheel->OnCLickRotate();
    EXPECT_FALSE(wheel->IsSpinning());
    EXPECT_FALSE(UI()->AllowToast());

    // The ranking, from the road's button, and closed again.
    home->OnNavigateView(2);
    S().StepSeconds(0.3);
    home->OnClickRanking();
    S().StepSeconds(0.5);
    auto* rank = dynamic_cast<RankView*>(UI()->RankView());
    ASSERT_NE(rank, nullptr);
    EXPECT_TRUE(UI()->IsOpen(rank));
    EXPECT_FALSE(rank->Board().countries.empty());
    rank->OnClickClose();
    S().StepSeconds(0.5);
    EXPECT_FALSE(UI()->IsOpen(rank));

    // The shop, page 4: free tickets for a video.
    home->OnNavigateView(4);
    S().StepSeconds(0.3);
    auto* shop = home->Page(4)->GetComponentInChildren<ShopView>();
    ASSERT_NE(shop, nullptr);
    shop->FreeGems()->OnClickFreeGems();
    S().StepSeconds(1.5);  // the tickets fly to their counter

    // Back to the road, and on to level 3.
    shop->OnClickBack();  // the shop's back shows page 1
    S().StepSeconds(0.3);
    EXPECT_EQ(home->SceneIndex(), 1);
    home->OnNavigateView(2);
    S().StepSeconds(0.3);
    home->OnClickPlay();
    ASSERT_TRUE(S().RunUntil([&] { return S().Game() && S().IsPlaying(); }, 5.0));
    EXPECT_EQ(HomeController::Instance(), nullptr);
    EXPECT_EQ(UserData::CurrentLevel(), 3);

    // What the save holds, worked out by hand:
    //   coins   0 at the start; level 1: the car's 4 seats pay 4, the level-complete view 100
    //           (104); level 2 the same (208); day 1 of the calendar pays 100 (308); the wheel
    //           paid nothing (refused).
    //   tickets 50 at the start, + 2 for the video in the shop = 52.
    //   level   3 (two wins); the home screen last saw 3 (the drive played once).
    //   calendar one day claimed (index 1), stamped today.
    //   wheel   the next spin still waits for level 6 (the fresh-save value): nothing moved it.
    //   keys    the wheel and shop pages were visited (First_wheel, First_shop); the rating
    //           prompt belongs to level 7 and never showed.
    EXPECT_EQ(UserData::Coin(), 308);
    EXPECT_EQ(UserData::Ticket(), 52);
    EXPECT_EQ(UserData::CurrentLevel(), 3);
    EXPECT_EQ(UserData::LastLevel(), 3);
    EXPECT_EQ(UserData::IndexDailyRerward(), 1);
    EXPECT_FALSE(UserData::TimeDailyReward().empty());
    EXPECT_EQ(UserData::LevelSpin(), 6);
    EXPECT_TRUE(UserData::CheckUniqueKey("First_wheel"));
    EXPECT_TRUE(UserData::CheckUniqueKey("First_shop"));
    EXPECT_FALSE(UserData::CheckUniqueKey("showRating"));
    EXPECT_EQ(videos, 1);
    for (const char* e : {"Claim_daily_reward", "First_wheel", "First_shop"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

}  // namespace
