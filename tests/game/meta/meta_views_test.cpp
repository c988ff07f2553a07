#include "engine/core/wall_clock.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/core/user_data.h"
#include "game/core/utils.h"
#include "game/meta/daily_reward.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/flag_images.h"
#include "game/meta/gift_wheel.h"
#include "game/meta/item_daily_reward.h"
#include "game/meta/item_ranking.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/rank_view.h"
#include "game/services/meta_services.h"
#include "game/ui/localization.h"
#include "game/ui/popup.h"
#include "game/ui/toast.h"
#include "game/ui/ui_fixture_game.h"

#include <cmath>

namespace {

using Tool = Configs::TYPE_TOOL;

class MetaViewsTest : public ui_game_test::InterfaceFixture {
  protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        auto clock = std::make_unique<engine::FakeClock>(engine::LocalDateTime{2026, 12, 1, 10});
        // The pointer is taken before the move, which leaves the local clock empty.
        clock_ = clock.get();
        engine::WallClock::SetCurrent(std::move(clock));
        MetaServices::SetTracker([this](const std::string& name) { events.push_back(name); });
    }
    // The tracker captures this fixture, and the video hook of one test captures a local variable,
    // so both are dropped here before the fixture goes away.
    void TearDown() override {
        MetaServices::SetTracker(nullptr);
        MetaServices::SetRewarded(nullptr);
        engine::WallClock::SetCurrent(nullptr);
        InterfaceFixture::TearDown();
    }
    template <class View>
    View* Open(engine::Handle<Popup>& cache, const char* path) {
        Popup* view =
            ui->OpenView(cache, path, UIManager::Layer::Popups, UIManager::OpenAnimation::Show);
        Seconds(0.6);  // the pop-in is over: the view takes clicks
        // Gives null when the popup at the path is not a View, which the callers' ASSERT_TRUE
        // catches.
        return dynamic_cast<View*>(view);
    }

    engine::FakeClock* clock_ = nullptr;
    std::vector<std::string> events;
};

TEST_F(MetaViewsTest, DailyRewardClaimsTheFirstDayThenSaysGoodbye) {
    engine::Handle<Popup> cache;
    auto* view = Open<DailyRewardView>(cache, DailyRewardView::PATH);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Items().size(), 7u);
    EXPECT_EQ(view->Items()[0]->FrameIndex(), 1);  // day 1 lit
    EXPECT_EQ(view->Items()[1]->FrameIndex(), 0);
    // Items are indexed from 0 but their ids are the day numbers from 1.
    EXPECT_EQ(view->Items()[6]->Id(), 7);
    EXPECT_TRUE(view->AreButtonsShown());
    EXPECT_FALSE(view->IsSeeYouShown());
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-01T10:00:00");  // first showing

    view->OnCLickClaim();
    // No time passes between the press and this check: the coins are in the save before their
    // flight is shown.
    EXPECT_EQ(UserData::Coin(), 100);
    EXPECT_TRUE(view->Items()[0]->IsClaimed());
    EXPECT_EQ(view->Items()[1]->FrameIndex(), 1);
    EXPECT_TRUE(view->IsSeeYouShown());
    EXPECT_FALSE(view->AreButtonsShown());
    EXPECT_EQ(events, (std::vector<std::string>{"Claim_daily_reward"}));
    Seconds(2.0);  // the coins fly and land

    // Opened again the same day: farewell, and a stray press pays nothing.
    view->OnClickHide(false);
    Seconds(0.5);
    view = Open<DailyRewardView>(cache, DailyRewardView::PATH);
    EXPECT_TRUE(view->IsSeeYouShown());
    // Calls the handler directly, past the hidden buttons, so the refusal has to come from the
    // claim itself.
    view->OnCLickClaim();
    EXPECT_EQ(UserData::Coin(), 100);
    EXPECT_EQ(UserData::IndexDailyRerward(), 1);
}

// The farewell that takes the claim buttons' place: its title and its line stacked without
// touching, both on the panel's face under the seventh day.
TEST_F(MetaViewsTest, DailyRewardFarewellLinesSitApartUnderTheLastDay) {
    engine::Handle<Popup> cache;
    auto* view = Open<DailyRewardView>(cache, DailyRewardView::PATH);
    ASSERT_TRUE(view);
    view->OnCLickClaim();
    ASSERT_TRUE(view->IsSeeYouShown());
    engine::GameObject* face = view->GameObject()->FindChild("Panel/Panel");
    ASSERT_TRUE(face);
    auto rectOf = [face](const std::string& path) {
        engine::GameObject* object = face->FindChild(path);
        EXPECT_TRUE(object) << path;
        return object ? engine::ui::RectTransform::Of(object)->ScreenRect() : engine::ui::UiRect{};
    };
    const engine::ui::UiRect title = rectOf("SeeYou/Title");
    const engine::ui::UiRect body = rectOf("SeeYou/Body");
    const engine::ui::UiRect panel = engine::ui::RectTransform::Of(face)->ScreenRect();
    const engine::ui::UiRect lastDay =
        engine::ui::RectTransform::Of(view->Items()[6]->GameObject())->ScreenRect();
    // Screen y grows upwards: the title above the line, the line above the panel's bottom.
    EXPECT_GT(title.min.y, body.max.y);
    EXPECT_LT(title.max.y, lastDay.min.y);
    EXPECT_GT(body.min.y, panel.min.y);
}

TEST_F(MetaViewsTest, DailyRewardVideoClaimsTwoDays) {
    // Two days are already claimed, the last on the day before the fake clock's date, so day 3 is
    // due.
    UserData::SetIndexDailyRerward(2);
    UserData::SetTimeDailyReward("2026-11-30T09:00:00");
    bool earned = false;
    // The hook answers at once and reads earned by reference, so setting it to true further down
    // changes the outcome of the next video without a new hook.
    MetaServices::SetRewarded([&](std::function<void(bool)> done) { done(earned); });
    engine::Handle<Popup> cache;
    auto* view = Open<DailyRewardView>(cache, DailyRewardView::PATH);
    ASSERT_TRUE(view);
    view->OnCLickClaimX2();  // the video is skipped: nothing
    EXPECT_EQ(UserData::IndexDailyRerward(), 2);
    EXPECT_TRUE(view->AreButtonsShown());
    earned = true;
    view->OnCLickClaimX2();
    // Days 3 and 4: 200 coins and a sort.
    EXPECT_EQ(UserData::IndexDailyRerward(), 4);
    EXPECT_EQ(UserData::Coin(), 200);
    EXPECT_EQ(UserData::GetToolBoster(Tool::SORT), 1);
    EXPECT_TRUE(view->IsSeeYouShown());
    // The skipped video sends no event, and the double claim sends one event, not one for each
    // day.
    EXPECT_EQ(events, (std::vector<std::string>{"Claim_x2_daily_reward"}));
}

TEST_F(MetaViewsTest, WheelWaitsForItsLevelThenSpinsOntoTheRolledGift) {
    engine::Handle<Popup> cache;
    auto* view = Open<LuckyWheelView>(cache, LuckyWheelView::PATH);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Gifts().size(), 6u);
    EXPECT_EQ(view->ProgressText()->GetText(), "0/5");
    EXPECT_FALSE(view->IsEnableSpin());
    view->OnCLickRotate();
    EXPECT_FALSE(view->IsSpinning());
    Toast* toast = world->FindObjectOfType<Toast>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->Text()->GetText(), Localization::Get()->GetStr(64));
    EXPECT_EQ(UserData::LevelSpin(), 6);

    UserData::SetCurrentLevel(6);
    view->OnClickHide(false);
    Seconds(0.5);
    view = Open<LuckyWheelView>(cache, LuckyWheelView::PATH);
    EXPECT_EQ(view->ProgressText()->GetText(), "5/5");
    ASSERT_TRUE(view->IsEnableSpin());
    int started = 0, completed = 0;
    view->SetOnStartSpin([&] { ++started; });
    view->SetOnCompleteSpin([&] { ++completed; });
    engine::Random::SeedGlobal(4);
    view->OnCLickRotate();
    EXPECT_TRUE(view->IsSpinning());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(UserData::LevelSpin(), 11);
    EXPECT_EQ(view->ProgressText()->GetText(), "0/5");
    Seconds(2.5);
    EXPECT_TRUE(view->IsSpinning());
    EXPECT_FALSE(view->Preview()->GameObject()->ActiveSelf());
    // Grown mid-spin, the wheel still sits inside its gold rim.
    const float wheelScale = view->Wheel()->Transform().LocalScale().x;
    EXPECT_GT(wheelScale, 1.05f);
    ASSERT_NE(view->Rim(), nullptr);
    EXPECT_FLOAT_EQ(view->Rim()->Transform().LocalScale().x, wheelScale);
    // Their pictures are drawn once at the size they swell to, not again at each step on the way.
    EXPECT_FLOAT_EQ(view->Wheel()->PictureGrowsTo(), 1.15f);
    EXPECT_FLOAT_EQ(view->Rim()->PictureGrowsTo(), 1.15f);
    Seconds(3.0);
    ASSERT_FALSE(view->IsSpinning());
    // Back at rest, they are drawn at the size they show, as before the spin.
    EXPECT_FLOAT_EQ(view->Wheel()->Transform().LocalScale().x, 1.0f);
    EXPECT_EQ(view->Wheel()->PictureGrowsTo(), 0.0f);
    EXPECT_EQ(view->Rim()->PictureGrowsTo(), 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"First_claim_wheel"}));

    // The gift under the pointer is the one shown and paid.
    const float angle = view->Wheel()->Transform().LocalEulerAngles().z;
    int top = -1;
    for (int k = 0; k < 6; ++k) {
        float a = std::fmod(angle + LuckyWheel::SlotAngle(k) + 720.0f, 360.0f);
        if (a < 1.0f || a > 359.0f)
            top = k;
    }
    ASSERT_GE(top, 0) << angle;
    const DataGiftWheel& won = view->Preview()->Data();
    EXPECT_EQ(won.Id, view->Gifts()[top]->DataGift().Id);
    EXPECT_TRUE(view->Preview()->GameObject()->ActiveSelf());
    const int coins = won.TypeReward == Configs::TYPE_REWARD::COIN ? won.Count : 0;
    EXPECT_EQ(UserData::Coin(), coins);
}

TEST_F(MetaViewsTest, RankingListsEveryCountryWithMedalsAndPinsThePlayer) {
    Localization::SetSystemLanguageSource([] { return std::string("Vietnamese"); });
    ui->ShowRankView();
    Seconds(0.6);
    auto* view = dynamic_cast<RankView*>(ui->RankView());
    ASSERT_TRUE(view);
    const auto& rows = view->Rows();
    ASSERT_EQ(rows.size(), view->Board().countries.size());
    ASSERT_GE(rows.size(), 4u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows[r]->Medal()->GameObject()->ActiveSelf(), r < 3) << r;
        EXPECT_EQ(rows[r]->RankText()->GameObject()->ActiveSelf(), r >= 3) << r;
    }
    EXPECT_EQ(rows[3]->RankText()->GetText(), "4");
    // A Vietnamese device plays in Vietnamese: names and digit groups are written its way.
    ASSERT_EQ(UserData::LanguageId(), 1);
    EXPECT_EQ(rows[0]->CountryName()->GetText(), view->Board().countries[0].DisplayName(1));
    EXPECT_EQ(rows[0]->Flag()->Sprite(), "Flags/" + view->Board().countries[0].Flag);
    EXPECT_TRUE(engine::SpriteLibrary::Shared().Find(rows[0]->Flag()->Sprite()));

    ItemRanking* pinned = view->YourRank();
    EXPECT_TRUE(pinned->IsYourRank());
    EXPECT_EQ(pinned->CountryName()->GetText(), "Việt Nam");
    EXPECT_EQ(pinned->Score()->GetText(), Utils::GroupDigits(UserData::GetGountryScore("VN"), 1));
    const int rank = view->Board().userRank;
    ASSERT_GE(rank, 0);
    EXPECT_EQ(rows[rank]->CountryName()->GetText(), "Việt Nam");
    // A change of language rewrites the rows on show at once (the others when they come in).
    Localization::Get()->ChangeLanguage(2);
    EXPECT_EQ(pinned->CountryName()->GetText(), "Вьетнам");
    EXPECT_EQ(rows[0]->CountryName()->GetText(), view->Board().countries[0].DisplayName(2));
    EXPECT_EQ(pinned->Score()->GetText(), Utils::GroupDigits(UserData::GetGountryScore("VN"), 2));
    Localization::Get()->ChangeLanguage(1);
    if (rank >= 3) {
        EXPECT_EQ(pinned->RankText()->GetText(), std::to_string(rank + 1));
    }

    // Only the rows in the list's window are on; scrolling brings the others in.
    ASSERT_GE(rows.size(), 30u);
    EXPECT_TRUE(rows[0]->GameObject()->ActiveSelf());
    EXPECT_FALSE(rows[25]->GameObject()->ActiveSelf());
    auto* content = view->ScrollList()->Content();
    content->SetAnchoredPosition(glm::vec2(0.0f, 25 * (ItemRanking::HEIGHT + 8.0f)));
    Frame();
    EXPECT_TRUE(rows[25]->GameObject()->ActiveSelf());
    EXPECT_FALSE(rows[0]->GameObject()->ActiveSelf());

    // Opened again in the same scene: the same board, no second growth.
    const int before = UserData::GetGountryScore("VN");
    view->OnClickHide(false);
    Seconds(0.5);
    ui->ShowRankView();
    Seconds(0.6);
    EXPECT_EQ(UserData::GetGountryScore("VN"), before);
    Localization::SetSystemLanguageSource(nullptr);
}

TEST_F(MetaViewsTest, EveryNewSceneThatOpensTheRankingBuildsItAgainAndScoresGrow) {
    // From the second launch on, every build grows each stored score. The view outlives the
    // scene changes; each new scene's first opening builds the board again.
    Localization::SetSystemLanguageSource([] { return std::string("Vietnamese"); });
    UserData::SetSessionCount(2);
    world->Scenes().Register(1, "Home", [](engine::Scene&) {});
    std::vector<int> seen;
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(world->Scenes().LoadScene(1));
        for (int open = 0; open < 2; ++open) {  // twice in the same scene: built once
            ui->ShowRankView();
            Seconds(0.6);
            auto* view = dynamic_cast<RankView*>(ui->RankView());
            ASSERT_TRUE(view);
            const int stored = UserData::GetGountryScore("VN");
            // A Vietnamese device reads the ranking in Vietnamese (language 1).
            EXPECT_EQ(view->YourRank()->Score()->GetText(), Utils::GroupDigits(stored, 1));
            EXPECT_EQ(view->Rows().size(), view->Board().countries.size());
            int shown = 0;  // rows showing the player's country: exactly one
            for (const auto& row : view->Rows())
                shown += row && row->CountryName()->GetText() == "Việt Nam";
            EXPECT_EQ(shown, 1);
            if (open == 1)
                EXPECT_EQ(stored, seen.back());
            else
                seen.push_back(stored);
            view->OnClickHide(false);
            Seconds(0.5);
        }
    }
    ASSERT_EQ(seen.size(), 3u);
    // The player's country grows by 30 000 to 39 999 per build.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i] - seen[i - 1], 30000) << i;
        EXPECT_LT(seen[i] - seen[i - 1], 40000) << i;
    }
    Localization::SetSystemLanguageSource(nullptr);
}

}  // namespace
