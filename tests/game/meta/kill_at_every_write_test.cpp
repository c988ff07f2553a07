// The game killed at any moment of a level's end (the win view, the gift box it opens, the
// claim, the next level's start) or of a lucky-wheel spin: the next launch finds what a clean
// run leaves, never less and nothing paid twice, and every once-only flag on file has its
// event on file too. A kill is taken at every write either store makes (the files only change
// there), and between frames at the start and the end.
#include "engine/prefs/preference_store.h"
#include "game/core/configs.h"
#include "game/core/pending_rewards.h"
#include "game/core/user_data.h"
#include "game/flow/game_manager.h"
#include "game/meta/home_controller.h"
#include "game/meta/lucky_wheel_view.h"
#include "game/meta/reward_view.h"
#include "game/meta/win_view.h"
#include "game/services/event_store.h"
#include "game/services/meta_services.h"
#include "game/services/service_backends.h"
#include "game/services/services_settings.h"
#include "game/ui/animate_text.h"
#include "game/ui/ui_manager.h"
#include "support/board_harness.h"
#include "support/kill_points.h"
#include "support/view_buttons.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using H = BoardHarness;

// Everything a player can earn or spend at a level's end or a spin.
struct Totals {
    int coin = 0, ticket = 0, shuffle = 0, sort = 0, vip = 0;
    int level = 0, boxes = 0, lastBox = 0, levelSpin = 0;
    bool owes = false;
    bool operator==(const Totals&) const = default;
};

Totals ReadTotals() {
    Totals t;
    t.coin = UserData::Coin();
    t.ticket = UserData::Ticket();
    t.shuffle = UserData::GetToolBoster(0);
    t.sort = UserData::GetToolBoster(1);
    t.vip = UserData::GetToolBoster(2);
    t.level = UserData::CurrentLevel();
    t.boxes = UserData::RewardBoxCount();
    t.lastBox = UserData::LastLevelReceiveReward();
    t.levelSpin = UserData::LevelSpin();
    t.owes =
        PendingRewards::OwesLevel() || PendingRewards::OwesBox() || PendingRewards::OwesWheelGift();
    return t;
}

std::string Describe(const Totals& t) {
    return "coin " + std::to_string(t.coin) + ", ticket " + std::to_string(t.ticket) + ", tools " +
           std::to_string(t.shuffle) + "/" + std::to_string(t.sort) + "/" + std::to_string(t.vip) +
           ", level " + std::to_string(t.level) + ", boxes " + std::to_string(t.boxes) + " (last " +
           std::to_string(t.lastBox) + "), spin at " + std::to_string(t.levelSpin) +
           (t.owes ? ", still owes" : "");
}

std::vector<std::string> StoredEvents(const fs::path& dir) {
    std::vector<std::string> names;
    if (!fs::exists(dir / QuillfenSDK::EventStore::FILE_NAME))
        return names;
    std::string error;
    auto store =
        QuillfenSDK::EventStore::OpenExisting(dir / QuillfenSDK::EventStore::FILE_NAME, &error);
    if (!store)
        return {"unreadable: " + error};
    for (const auto& e : store->Query(std::nullopt, std::nullopt))
        names.push_back(e.name);
    return names;
}

class KillAtEveryWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        root_ = fs::temp_directory_path() /
                ("tollberry-kill-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        dataDir_ = root_ / "data";
        fs::create_directories(dataDir_);
        kills_ = std::make_unique<KillPoints>(dataDir_, root_ / "kills");
        QuillfenSDK::ServicesSettings settings = QuillfenSDK::ServicesSettings::Current();
        settings.dataDir = dataDir_;
        settings.eventsEndpoint.clear();
        QuillfenSDK::ServicesSettings::SetCurrent(settings);
        QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
        PreferenceStore::SetCurrent(PreferenceStore::Open(dataDir_ / "prefs.db"));
        // No video is ever ready: the plain claim is the clean run's.
        MetaServices::SetRewarded([](std::function<void(bool)> done) { done(false); });
    }
    void TearDown() override {
        MetaServices::SetRewarded(nullptr);
        PreferenceStore::SetCurrent(nullptr);
        QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
        kills_.reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Ends the clean run (its stores closed as at a normal exit) and checks every kill
    // against it: the next launch after each pays what was owed and must read `clean`. A kill
    // before the win was recorded (`unrecorded`: the level still to win, nothing owed) must
    // read that instead, with the coins its cars had paid by then (from `unrecorded`'s up to
    // `carsPaid`).
    void ExpectEveryKillEndsAsTheCleanRun(const Totals& clean,
                                          const std::vector<std::string>& mustHaveEvents,
                                          const std::optional<Totals>& unrecorded = {},
                                          int carsPaid = 0) {
        EXPECT_FALSE(clean.owes) << Describe(clean);
        kills_->Arm(false);
        PreferenceStore::SetCurrent(nullptr);
        QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
        ASSERT_GT(kills_->Copies().size(), 2u);
        RecordProperty("kill_points", static_cast<int>(kills_->Copies().size()));
        const char* guards[] = {
            "First_tap",         "First_use_ShuffleVehicles", "First_use_OnSortData",
            "First_use_VIPSLOT", "First_claim_wheel",         "First_wheel",
            "First_shop"};
        for (size_t i = 0; i < kills_->Copies().size(); ++i) {
            const fs::path& copy = kills_->Copies()[i];
            SCOPED_TRACE("killed at write " + std::to_string(i));
            const std::vector<std::string> events = StoredEvents(copy);
            PreferenceStore::SetCurrent(PreferenceStore::Open(copy / "prefs.db"));
            for (const char* guard : guards)
                if (UserData::CheckUniqueKey(guard)) {
                    EXPECT_NE(std::find(events.begin(), events.end(), guard), events.end())
                        << guard << " is set but its event is not stored";
                }
            // The launch, as GameManager makes it.
            PendingRewards::PayOutstanding();
            const Totals next = ReadTotals();
            if (unrecorded && next.level == unrecorded->level) {
                Totals same = next;
                same.coin = unrecorded->coin;
                EXPECT_EQ(same, *unrecorded)
                    << Describe(next) << "\n  before the win: " << Describe(*unrecorded);
                EXPECT_GE(next.coin, unrecorded->coin);
                EXPECT_LE(next.coin, carsPaid);
                ++unrecordedKills_;
                PreferenceStore::SetCurrent(nullptr);
                continue;
            }
            EXPECT_EQ(next, clean) << Describe(next) << "\n  clean: " << Describe(clean);
            for (const std::string& name : mustHaveEvents)
                EXPECT_NE(std::find(events.begin(), events.end(), name), events.end())
                    << name << " is not stored";
            PreferenceStore::SetCurrent(nullptr);
        }
    }

    fs::path root_, dataDir_;
    std::unique_ptr<KillPoints> kills_;
    int unrecordedKills_ = 0;
};

BoardSession::Options OnTheTestsStore() {
    BoardSession::Options o;
    o.freshStore = false;
    return o;
}

TEST_F(KillAtEveryWriteTest, ALevelsEndWithItsGiftBoxIsNeverLostNorPaidTwice) {
    // Level 7 ends the first shipped box (levels 3 to 7: 200 coins and a shuffle).
    UserData::SetUniqueKey("showRating");  // the rating prompt is not what this watches
    UserData::SetCountLevel(6);            // level 7 reached for the first time: its win events
    H board(OnTheTestsStore());
    BoardSession& s = board.Session();
    const LevelData oneCar = H::Lot({H::Car(0, 0, -3)});
    board.WriteLevel(8, oneCar);
    ASSERT_TRUE(board.Play(7, oneCar));
    UIManager* ui = s.UI();
    ASSERT_TRUE(s.RunUntil([&] { return !ui->IsOpen(ui->HardLevelView()); }, 5.0));
    s.TapVehicle(s.Vehicles()[0]);
    // From the last passenger's boarding on, a kill may come at any moment: in the two
    // seconds before the win view the level is not won yet (it is played again, keeping the
    // coins its cars paid, as after any quit mid-level); from the win view on it is.
    ASSERT_TRUE(s.RunUntil([&] { return !s.IsPlaying(); }, 10.0));
    Totals unrecorded = ReadTotals();
    kills_->TakeCopy();
    kills_->Arm(true);
    auto win = [&] { return dynamic_cast<WinView*>(ui->WinView()); };
    ASSERT_TRUE(s.RunUntil([&] { return win() && win()->IsOpen(); }, 10.0));
    kills_->TakeCopy();
    ASSERT_TRUE(s.RunUntil([&] { return ui->IsOpen(ui->RewardView()); }, 5.0));
    ASSERT_TRUE(ViewButtons::PressMain(s, ui->RewardView()));
    ASSERT_TRUE(ViewButtons::PressMain(s, win()));
    ASSERT_TRUE(s.RunUntil([&] { return s.IsPlaying() && UserData::CurrentLevel() == 8; }, 6.0));
    s.StepSeconds(0.5);
    kills_->TakeCopy();
    const Totals clean = ReadTotals();
    // The car's 4 coins, the level's 100 and the box's 200 and shuffle.
    EXPECT_EQ(clean.coin, 304);
    EXPECT_EQ(clean.shuffle, 1);
    EXPECT_EQ(clean.level, 8);
    EXPECT_EQ(clean.boxes, 1);
    EXPECT_EQ(clean.lastBox, 7);
    EXPECT_EQ(unrecorded.level, 7);
    // The car pays its 4 coins as it drives off, after the last passenger boarded.
    ExpectEveryKillEndsAsTheCleanRun(clean, {"win_level_7", "completed_level_7"}, unrecorded, 4);
    EXPECT_GT(unrecordedKills_, 0);
}

TEST_F(KillAtEveryWriteTest, ASpinsGiftIsNeverLostNorPaidTwice) {
    UserData::SetCurrentLevel(6);
    H board(OnTheTestsStore());
    BoardSession& s = board.Session();
    s.Root()->LoadScene(Configs::SCENE_INDEX::HOME, false);
    ASSERT_TRUE(s.RunUntil([] { return HomeController::Instance() != nullptr; }, 5.0));
    HomeController* home = HomeController::Instance();
    home->OnNavigateView(0);
    s.StepSeconds(0.5);
    auto* wheel = home->Page(0)->GetComponentInChildren<LuckyWheelView>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->IsEnableSpin());
    kills_->TakeCopy();
    kills_->Arm(true);
    wheel->OnCLickRotate();
    ASSERT_TRUE(wheel->IsSpinning());
    ASSERT_TRUE(s.RunUntil([&] { return !wheel->IsSpinning(); }, 8.0));
    s.StepSeconds(0.5);
    kills_->TakeCopy();
    const Totals clean = ReadTotals();
    EXPECT_EQ(clean.levelSpin, 11);
    // The spin paid something: coins or one booster.
    EXPECT_GT(clean.coin + clean.shuffle + clean.sort + clean.vip, 0);
    // The first copy is from before the spin: its launch must not find a spin spent.
    const fs::path before = kills_->Copies().front();
    kills_->Arm(false);
    PreferenceStore::SetCurrent(nullptr);
    QuillfenSDK::ServiceBackends::SetCurrent(nullptr);
    PreferenceStore::SetCurrent(PreferenceStore::Open(before / "prefs.db"));
    EXPECT_EQ(UserData::LevelSpin(), 6);
    PreferenceStore::SetCurrent(nullptr);
    // Every other copy is after the spin was spent: each must end with its gift paid.
    std::vector<fs::path> after(kills_->Copies().begin() + 1, kills_->Copies().end());
    // Copies taken before the spin's first write still read the unspent wheel; they are the
    // ones whose LevelSpin is 6, which the case above covers.
    size_t spent = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE("killed at write " + std::to_string(i + 1));
        PreferenceStore::SetCurrent(PreferenceStore::Open(after[i] / "prefs.db"));
        if (UserData::LevelSpin() == 6) {
            PreferenceStore::SetCurrent(nullptr);
            continue;
        }
        ++spent;
        const std::vector<std::string> events = StoredEvents(after[i]);
        EXPECT_NE(std::find(events.begin(), events.end(), "First_claim_wheel"), events.end());
        PendingRewards::PayOutstanding();
        const Totals next = ReadTotals();
        EXPECT_EQ(next, clean) << Describe(next) << "\n  clean: " << Describe(clean);
        PreferenceStore::SetCurrent(nullptr);
    }
    EXPECT_GT(spent, 1u);
    RecordProperty("kill_points", static_cast<int>(kills_->Copies().size()));
}

}  // namespace

namespace {

TEST(PendingRewardsTest, TheNextLaunchPaysWhatTheLastRunOwedOnce) {
    PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
    UserData::SetCoin(10);
    PendingRewards::OweLevel(7, PendingRewards::LEVEL_COINS);
    PendingRewards::OweBox(200, 2);
    PendingRewards::OweWheelGift(Configs::TYPE_REWARD::SORT, 3);
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        BoardSession::Options o;
        o.freshStore = false;
        BoardSession session(o);
        EXPECT_EQ(UserData::Coin(), 310);
        // The coin counter, built before the launch paid, shows what was paid.
        ASSERT_NE(session.UI(), nullptr);
        EXPECT_EQ(session.UI()->TextCoin()->CurrentValue(), 310);
        EXPECT_EQ(UserData::GetToolBoster(2), 1);  // the box's VIP slot
        EXPECT_EQ(UserData::GetToolBoster(1), 1);  // the wheel's sort, one whatever its count
        EXPECT_FALSE(PendingRewards::OwesLevel() || PendingRewards::OwesBox() ||
                     PendingRewards::OwesWheelGift());
    }
    PreferenceStore::SetCurrent(nullptr);
}

TEST(PendingRewardsTest, AVideoWatchedToItsEndOwesTheDoubleUntilTheClaim) {
    PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
    UserData::SetCoin(10);
    // Nothing owed (already claimed): a late video end raises nothing.
    PendingRewards::RaiseLevel(2 * PendingRewards::LEVEL_COINS);
    EXPECT_FALSE(PendingRewards::OwesLevel());
    PendingRewards::OweLevel(7, PendingRewards::LEVEL_COINS);
    PendingRewards::RaiseLevel(2 * PendingRewards::LEVEL_COINS);
    // Raised once, not added to: a second end of the same video changes nothing.
    PendingRewards::RaiseLevel(2 * PendingRewards::LEVEL_COINS);
    // The game closes on "Reward earned!": the next launch pays the double, once.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        BoardSession::Options o;
        o.freshStore = false;
        BoardSession session(o);
        EXPECT_EQ(UserData::Coin(), 210);
        EXPECT_FALSE(PendingRewards::OwesLevel());
    }
    PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
