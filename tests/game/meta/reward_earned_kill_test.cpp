// Every video reward, killed on "Reward earned!": the game's own test video is watched to its
// end and the player lingers before closing it. A kill is taken at every write either store
// makes from the press on, at the earned moment itself and after the close. The next launch
// after each must read what the run had before the video (the kill came before its end) or
// what the clean run holds from the video's end on, never anything in between, never less once
// the video has ended, and never more: the close pays nothing again.
//
// A booster or slot the clean run used on the board counts as held: the kill threw that board
// away, and the launch finds the booster in the stock or the slot owed to the next level start.
#include "engine/prefs/preference_store.h"
#include "game/app/interface_taps.h"
#include "game/board/boarding_slot.h"
#include "game/board/game_controller.h"
#include "game/board/vehicle.h"
#include "game/board/world_space_button.h"
#include "game/boosters/btn_tools.h"
#include "game/boosters/game_ui.h"
#include "game/boosters/tool_view.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/meta/daily_reward_view.h"
#include "game/meta/home_controller.h"
#include "game/meta/item_free_gems.h"
#include "game/meta/shop_view.h"
#include "game/services/consent_manager.h"
#include "game/services/mediation_manager.h"
#include "game/services/meta_services.h"
#include "game/services/service_backends.h"
#include "game/services/services_settings.h"
#include "game/services/test_ad_provider.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/kill_points.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using H = BoardHarness;
using QuillfenSDK::MediationManager;
using QuillfenSDK::TestAdProvider;

// What a video can give: coins, tickets, boosters, calendar days and boarding slots.
struct Held {
    int coin = 0, ticket = 0, shuffle = 0, sort = 0, vip = 0, days = 0, slots = 0;
    bool operator==(const Held&) const = default;
};

Held ReadHeld() {
    return {UserData::Coin(),           UserData::Ticket(),         UserData::GetToolBoster(0),
            UserData::GetToolBoster(1), UserData::GetToolBoster(2), UserData::IndexDailyRerward(),
            PendingRewards::OwedSlots()};
}

std::string Describe(const Held& h) {
    return "coin " + std::to_string(h.coin) + ", ticket " + std::to_string(h.ticket) + ", tools " +
           std::to_string(h.shuffle) + "/" + std::to_string(h.sort) + "/" + std::to_string(h.vip) +
           ", days " + std::to_string(h.days) + ", slots owed " + std::to_string(h.slots);
}

enum class Reward { DailyDouble, Booster, SlotUnlock, Continue, ShopTickets };

struct Case {
    const char* name;
    Reward reward;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RewardEarnedKillTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("tollberry-earned-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        dataDir_ = root_ / "data";
        fs::create_directories(dataDir_);
        kills_ = std::make_unique<KillPoints>(dataDir_, root_ / "kills");
        QuillfenSDK::ServicesSettings settings = QuillfenSDK::ServicesSettings::Current();
        settings.dataDir = dataDir_;
        settings.eventsEndpoint.clear();
        settings.adLoadMs = 50;
        QuillfenSDK::ServicesSettings::SetCurrent(settings);
        QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
        PreferenceStore::SetCurrent(PreferenceStore::Open(dataDir_ / "prefs.db"));
        // Answered in an earlier run: no question holds the game, the ads may start.
        PreferenceStore::Current().SetInt(QuillfenSDK::ConsentManager::ANSWER_KEY, 1);
        UserData::SetUniqueKey("showRating");
        MetaServices::SetRewarded(nullptr);  // the game's own ad layer and test video
    }
    void TearDown() override {
        board_.reset();
        PreferenceStore::SetCurrent(nullptr);
        QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
        QuillfenSDK::ServicesSettings::SetCurrent({});
        kills_.reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    BoardSession& S() { return board_->Session(); }
    UIManager* UI() { return S().UI(); }
    TestAdProvider* Ads() {
        return static_cast<TestAdProvider*>(MediationManager::Instance()->Provider());
    }
    bool Tap(engine::ui::Button* button) { return InterfaceTaps(S()).Tap(button, "button", 3.0); }
    ToolView* Offer() {
        auto* offer = dynamic_cast<ToolView*>(UI()->ToolView());
        return offer && UI()->IsOpen(offer) ? offer : nullptr;
    }
    Vehicle* VehicleOfColor(int color) {
        for (Vehicle* v : S().Vehicles())
            if (v->ColorId() == color)
                return v;
        return nullptr;
    }
    BoardingSlot* Slot(int i) { return S().Game()->BoardingSlots()[i]; }

    // Builds the scene the reward is offered in, with the ads started.
    void Open(Reward reward) {
        BoardSession::Options o;
        o.freshStore = false;
        board_ = std::make_unique<BoardHarness>(o);
        const bool home = reward == Reward::DailyDouble;
        if (home) {
            UserData::SetCurrentLevel(3);
            S().Root()->LoadScene(Configs::SCENE_INDEX::HOME, false);
            ASSERT_TRUE(S().RunUntil([] { return HomeController::Instance() != nullptr; }, 5.0));
        } else {
            // Five cars side by side; the queue starts with colour 0's passengers.
            ASSERT_TRUE(
                board_->Play(4, H::Lot({H::Car(0, -6, -2), H::Car(1, -3, -2), H::Car(2, 0, -2),
                                        H::Car(3, 3, -2), H::Car(4, 6, -2)})));
        }
        MediationManager::Instance()->InitializeMediation();
        ASSERT_TRUE(S().RunUntil([&] { return Ads()->IsRewardedVideoAvailable(); }, 5.0));
    }

    // Opens the offer (where there is one) and presses its video button.
    void PressVideo(Reward reward) {
        switch (reward) {
            case Reward::DailyDouble: {
                HomeController* home = HomeController::Instance();
                home->OnNavigateView(1);
                S().StepSeconds(0.5);
                auto* daily = home->Page(1)->GetComponentInChildren<DailyRewardView>();
                ASSERT_NE(daily, nullptr);
                daily->OnCLickClaimX2();
                return;
            }
            case Reward::ShopTickets: {
                UI()->ShowShopView();
                S().StepSeconds(0.5);
                auto* shop = dynamic_cast<ShopView*>(UI()->ShopView());
                ASSERT_TRUE(shop && shop->FreeGems());
                shop->FreeGems()->OnClickFreeGems();
                return;
            }
            case Reward::Booster: {
                GameUI* hud = S().World().FindObjectOfType<GameUI>();
                ASSERT_NE(hud, nullptr);
                ASSERT_TRUE(Tap(hud->ToolButton(0)));
                break;
            }
            case Reward::SlotUnlock: {
                const glm::vec2 at =
                    S().ScreenPointOf(Slot(4)->BtnUnlock()->Transform().Position());
                S().Press(at);
                S().Step();
                S().Release(at);
                S().Step();
                break;
            }
            case Reward::Continue:
                // The four parked cars cannot take colour 0's passengers, and slot 5 is locked.
                for (int color = 1; color <= 4; ++color)
                    S().TapVehicle(VehicleOfColor(color));
                ASSERT_TRUE(S().RunUntil([&] { return Offer() != nullptr; }, 15.0));
                ASSERT_EQ(Offer()->CurrentDataTool().IdTool, 4);
                break;
        }
        ASSERT_NE(Offer(), nullptr);
        ASSERT_TRUE(Tap(Offer()->BtnAds()));
    }

    static bool BoardUse(Reward reward) {
        return reward == Reward::Booster || reward == Reward::SlotUnlock ||
               reward == Reward::Continue;
    }
    // The close has put the booster or slot to use on the board.
    bool Used(Reward reward) {
        if (reward == Reward::Booster)
            return !UI()->IsShowPopup() && UserData::GetToolBoster(0) == 0;
        return !Slot(4)->Islock();
    }
    // What the clean run used on the board of what it was given.
    static Held UsedOnTheBoard(Reward reward) {
        Held used;
        if (reward == Reward::Booster)
            used.shuffle = 1;
        if (reward == Reward::SlotUnlock || reward == Reward::Continue)
            used.slots = 1;
        return used;
    }

    static Held Plus(Held a, const Held& b) {
        a.coin += b.coin, a.ticket += b.ticket, a.shuffle += b.shuffle, a.sort += b.sort;
        a.vip += b.vip, a.days += b.days, a.slots += b.slots;
        return a;
    }

    fs::path root_, dataDir_;
    std::unique_ptr<KillPoints> kills_;
    std::unique_ptr<BoardHarness> board_;
};

TEST_P(RewardEarnedKillTest, AKillFromTheVideosEndOnKeepsItsRewardAndTheCloseNeverPaysAgain) {
    const Case c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(c.reward));
    const Held before = ReadHeld();
    kills_->TakeCopy();
    kills_->Arm(true);
    ASSERT_NO_FATAL_FAILURE(PressVideo(c.reward));
    ASSERT_TRUE(Ads()->IsPlaying());
    ASSERT_TRUE(S().RunUntil([&] { return Ads()->Earned(); }, TestAdProvider::VIDEO_SECONDS + 2));
    // Killed on "Reward earned!": from here on every copy must hold the reward.
    const size_t earnedAt = kills_->Copies().size();
    kills_->TakeCopy();
    S().StepSeconds(2.0);  // the player lingers before closing the video
    kills_->TakeCopy();
    const size_t closedAt = kills_->Copies().size();
    Ads()->Close();
    // What the close shows: the flights and counters, or the booster or slot put to use (and
    // no further: the continue's cars would go on paying for their passengers).
    if (BoardUse(c.reward))
        ASSERT_TRUE(S().RunUntil([&] { return Used(c.reward); }, 2.0));
    else
        S().StepSeconds(3.0);
    kills_->TakeCopy();
    // After the close a booster or slot is spent on the board; until then it is held.
    const Held spent = ReadHeld();
    const Held held = Plus(spent, UsedOnTheBoard(c.reward));
    kills_->Arm(false);
    board_.reset();
    PreferenceStore::SetCurrent(nullptr);
    QuillfenSDK::ServiceBackends::SetCurrent(nullptr);

    // What each reward gives, once.
    Held given = before;
    switch (c.reward) {
        case Reward::DailyDouble:
            given.days += 2;
            given.coin = held.coin;  // the first two days' authored amounts
            given.shuffle = held.shuffle;
            given.sort = held.sort;
            given.vip = held.vip;
            EXPECT_GT(held.coin, before.coin);
            break;
        case Reward::Booster: given.shuffle += 1; break;
        case Reward::SlotUnlock:
        case Reward::Continue: given.slots += 1; break;
        case Reward::ShopTickets: given.ticket += ItemFreeGems::DEFAULT_GEMS_FREE; break;
    }
    EXPECT_EQ(held, given) << Describe(held) << "\n  given: " << Describe(given);

    int beforeKills = 0;
    bool wasSpent = false;
    for (size_t i = 0; i < kills_->Copies().size(); ++i) {
        SCOPED_TRACE("killed at copy " + std::to_string(i) + " of " +
                     std::to_string(kills_->Copies().size()));
        PreferenceStore::SetCurrent(PreferenceStore::Open(kills_->Copies()[i] / "prefs.db"));
        PendingRewards::PayOutstanding();  // the launch, as the game root makes it
        const Held next = ReadHeld();
        PreferenceStore::SetCurrent(nullptr);
        const std::string seen =
            Describe(next) + "\n  held: " + Describe(held) + "\n  before: " + Describe(before);
        if (i < earnedAt && next == before) {
            ++beforeKills;
            continue;
        }
        if (i >= closedAt && next == spent && next != held) {
            wasSpent = true;
            continue;
        }
        EXPECT_FALSE(wasSpent) << "held again after it was spent: " << seen;
        EXPECT_EQ(next, held) << seen;
    }
    RecordProperty("kill_points", static_cast<int>(kills_->Copies().size()));
    EXPECT_GT(beforeKills, 0);
    EXPECT_GE(closedAt - earnedAt, 2u);
    EXPECT_EQ(wasSpent, held != spent);
}

INSTANTIATE_TEST_SUITE_P(EveryVideoReward, RewardEarnedKillTest,
                         ::testing::Values(Case{"DailyDouble", Reward::DailyDouble},
                                           Case{"Booster", Reward::Booster},
                                           Case{"SlotUnlock", Reward::SlotUnlock},
                                           Case{"Continue", Reward::Continue},
                                           Case{"ShopTickets", Reward::ShopTickets}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
