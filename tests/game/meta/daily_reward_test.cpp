/*
 * Exercises the daily reward calendar from claim to picture to data file. Claims rest on two
 * values kept in UserData: the zero-based index of the next day to pay, and the time of the last
 * claim. Most tests set these or the clock, claim by press or by video, then read back the index,
 * the stamp and the balances. The later tests cover what a day pays, how it is drawn, and the
 * error texts for a calendar file with a bad field. Problems() gathers the reported errors, so
 * many tests end by checking that it is empty.
 */
#include "game/meta/daily_reward.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/resource/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/record_reader.h"
#include "game/core/user_data.h"
#include "game/meta/item_daily_reward.h"
#include "meta_fixture.h"

#include <filesystem>
#include <fstream>

using engine::LocalDateTime;
using Tool = Configs::TYPE_TOOL;

namespace {

// The authored calendar (content/data/daily_rewards.json), which the hand-worked totals use:
//   day 1: 100 coins   day 2: 1 shuffle   day 3: 200 coins   day 4: 1 sort
//   day 5: 300 coins   day 6: 1 VIP slot  day 7: 500 coins + 1 shuffle + 1 sort
class DailyRewardTest : public MetaFixture {
  protected:
    void SetUp() override {
        MetaFixture::SetUp();
        auto loaded = DataDailyReward::LoadAll();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to index an
        // empty calendar.
        ASSERT_TRUE(loaded);
        days = *loaded;
    }

    // Opens the calendar at `when` (its first showing stamps the time) and claims one day.
    void ClaimAt(const LocalDateTime& when) {
        SetNow(when);
        DailyReward::StampFirstShowing();
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper: the calling test carries on.
        ASSERT_TRUE(DailyReward::ClaimOne(days)) << engine::FormatIso8601(when);
    }

    // A video that is watched to the end (or not) and closed at once.
    static DailyReward::ShowRewarded Video(bool earned) {
        // A watched video first reports its end, then its close with true; an unwatched one
        // reports only the close, with false. `earned` is captured by value because the returned
        // function outlives this call.
        return [earned](DailyReward::RewardedCallback done, std::function<void()> end) {
            if (earned)
                end();
            done(earned);
        };
    }

    // Position and Id agree and count from zero, so days[6] is day 7 of the calendar.
    std::vector<DataDailyReward> days;
};

TEST_F(DailyRewardTest, FirstShowingOpensDayOneTheSameDay) {
    // Before the first claim the stamp does not hold the claim back: it bears today's date from
    // the first showing on, and day one still opens.
    EXPECT_TRUE(DailyReward::CanClaim());
    DailyReward::StampFirstShowing();
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-01T10:00:00");
    // A second showing keeps the first stamp.
    Clock().AdvanceSeconds(3600);
    DailyReward::StampFirstShowing();
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-01T10:00:00");
    EXPECT_TRUE(DailyReward::CanClaim());

    // The claim moves the index from 0 to 1 and replaces the showing's stamp, 10:00, with its own
    // time, 11:00. From then on the date of the stamp decides when the next claim opens.
    auto day = DailyReward::ClaimOne(days);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->Id, 0);
    EXPECT_EQ(UserData::Coin(), 100);
    EXPECT_EQ(UserData::IndexDailyRerward(), 1);
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-01T11:00:00");

    // Shown again the same day: nothing to claim, and a press pays nothing.
    EXPECT_FALSE(DailyReward::CanClaim());
    EXPECT_FALSE(DailyReward::ClaimOne(days));
    EXPECT_EQ(UserData::Coin(), 100);
    EXPECT_EQ(UserData::IndexDailyRerward(), 1);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DailyRewardTest, ClaimableAgainOnlyOnALaterDate) {
    // Whole dates are compared, not elapsed hours: 23:59 to 00:01 is two minutes and opens a
    // claim, while 00:01 to 23:59 is almost a day and does not. The year counts too, or the same
    // day a year later would look like today.
    const struct {
        const char* name;
        LocalDateTime claim, later;
        bool claimable;
    } cases[] = {
        {"31 December, then 1 January", At(2026, 12, 31, 20), At(2027, 1, 1, 9), true},
        {"23:59, then 00:01", At(2026, 12, 5, 23, 59), At(2026, 12, 6, 0, 1), true},
        {"23:59, then 23:59:59", At(2026, 12, 5, 23, 59), At(2026, 12, 5, 23, 59, 59), false},
        {"00:01, then 23:59", At(2026, 12, 5, 0, 1), At(2026, 12, 5, 23, 59), false},
        {"a year later to the day", At(2026, 3, 1), At(2027, 3, 1), true},
        {"clock set back an hour", At(2026, 12, 5, 10), At(2026, 12, 5, 9), false},
        {"clock set back a day", At(2026, 12, 5, 10), At(2026, 12, 4, 10), false},
        // The day of the year alone would say 1 < 365 and open a claim here.
        {"clock set back over New Year", At(2027, 1, 1, 10), At(2026, 12, 31, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new store. The first row leaves a stamp of 1 January 2027, which would
        // block the December 2026 claim of the next row.
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        ClaimAt(c.claim);
        SetNow(c.later);
        EXPECT_EQ(DailyReward::CanClaim(), c.claimable);
        EXPECT_EQ(DailyReward::ClaimOne(days).has_value(), c.claimable);
        // ClaimAt has already moved the index to 1; it reaches 2 only where the second claim pays.
        EXPECT_EQ(UserData::IndexDailyRerward(), c.claimable ? 2 : 1);
    }
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DailyRewardTest, ClockSetBackADayWaitsUntilTheDatePassesTheClaim) {
    // The hour of the stamp plays no part: claimed at 18:00, the next day opens at midnight, six
    // hours later.
    ClaimAt(At(2026, 12, 10, 18));
    SetNow(At(2026, 12, 9, 18));
    EXPECT_FALSE(DailyReward::CanClaim());
    SetNow(At(2026, 12, 10, 23, 59, 59));
    EXPECT_FALSE(DailyReward::CanClaim());
    SetNow(At(2026, 12, 11, 0, 0));
    EXPECT_TRUE(DailyReward::CanClaim());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DailyRewardTest, MissedDaysTakeTheNextDayOfTheCalendar) {
    ClaimAt(At(2026, 12, 1, 9));  // day 1: 100 coins
    SetNow(At(2026, 12, 2, 9));
    ASSERT_EQ(DailyReward::ClaimOne(days)->Id, 1);  // day 2: a shuffle
    // 3, 4 and 5 December missed.
    SetNow(At(2026, 12, 6, 9));
    EXPECT_TRUE(DailyReward::CanClaim());
    // The day comes from the saved index, which is 2 after two claims, and not from the date.
    // Missing days therefore delays the calendar but skips none of its rewards.
    auto day = DailyReward::ClaimOne(days);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->Id, 2);  // day 3, not day 6
    // The missed days are not owed as extra claims either: the payment above stamped 6 December,
    // which shuts the claim until the 7th.
    EXPECT_FALSE(DailyReward::ClaimOne(days));
    // 100 + 200 coins, one shuffle.
    EXPECT_EQ(UserData::Coin(), 300);
    EXPECT_EQ(UserData::GetToolBoster(Tool::SHUFFLE), 1);
    EXPECT_EQ(UserData::IndexDailyRerward(), 3);
}

TEST_F(DailyRewardTest, VideoOnDaySixPaysBothLastDaysAndClosesTheCalendar) {
    // Index 5 means five days are taken and day 6 is next. The stamp is from the day before the
    // fixture's clock, so today's claim is open.
    UserData::SetIndexDailyRerward(5);
    UserData::SetTimeDailyReward("2026-11-30T10:00:00");
    DailyReward::Granted granted;
    // A video pays the day that is due and the one after it. Video() answers within this call, so
    // `granted` is filled by the next line.
    DailyReward::ClaimWithVideo(days, Video(true), nullptr, [&](const auto& g) { granted = g; });
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted[0].Id, 5);
    EXPECT_EQ(granted[1].Id, 6);
    // 5 + 2 = 7, one past the last Id. An index of 7 is what closes the calendar.
    EXPECT_EQ(UserData::IndexDailyRerward(), 7);
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-01T10:00:00");
    // Day 6: a VIP slot; day 7: 500 coins, a shuffle and a sort.
    EXPECT_EQ(UserData::Coin(), 500);
    EXPECT_EQ(UserData::GetToolBoster(Tool::VIP_SLOT), 1);
    EXPECT_EQ(UserData::GetToolBoster(Tool::SHUFFLE), 1);
    EXPECT_EQ(UserData::GetToolBoster(Tool::SORT), 1);

    // Closed for good: the next day, a year on.
    for (auto later : {At(2026, 12, 2), At(2027, 12, 2)}) {
        // Either date is later than the stamp and would open a claim if days were left; the index
        // alone keeps it shut.
        SetNow(later);
        EXPECT_TRUE(DailyReward::CheckValidDailyBonus());
        EXPECT_TRUE(DailyReward::IsClosed());
        EXPECT_FALSE(DailyReward::CanClaim());
        EXPECT_FALSE(DailyReward::ClaimOne(days));
    }
    EXPECT_EQ(UserData::IndexDailyRerward(), 7);
    EXPECT_EQ(UserData::Coin(), 500);
}

TEST_F(DailyRewardTest, VideoOnTheLastDayPaysOneAndAFailedVideoNothing) {
    // With index 6 just one day is left, so a video pays that one and the index stops at 7 instead
    // of going to 8.
    UserData::SetIndexDailyRerward(6);
    UserData::SetTimeDailyReward("2026-11-30T10:00:00");

    int answers = 0;
    // A failed video still answers, once and with an empty list, so the caller is not left
    // waiting. The index and stamp stay as they were, which is why the second video below can
    // still pay.
    DailyReward::ClaimWithVideo(days, Video(false), nullptr, [&](const auto& g) {
        ++answers;
        EXPECT_TRUE(g.empty());
    });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(UserData::IndexDailyRerward(), 6);
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-11-30T10:00:00");

    DailyReward::Granted granted;
    DailyReward::ClaimWithVideo(days, Video(true), nullptr, [&](const auto& g) { granted = g; });
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].Id, 6);
    EXPECT_EQ(UserData::IndexDailyRerward(), 7);
    EXPECT_EQ(UserData::Coin(), 500);
}

TEST_F(DailyRewardTest, ALateSecondVideoAnswerPaysNothing) {
    UserData::SetIndexDailyRerward(1);
    UserData::SetTimeDailyReward("2026-11-30T10:00:00");
    // Two presses before either video answers.
    std::vector<DailyReward::RewardedCallback> pending;
    // Keeps the close callback and drops the one for the video's end, so the payment here has to
    // come from the close alone.
    auto held = [&](DailyReward::RewardedCallback cb, std::function<void()>) {
        pending.push_back(std::move(cb));
    };
    std::vector<size_t> paid;
    for (int i = 0; i < 2; ++i)
        DailyReward::ClaimWithVideo(days, held, nullptr,
                                    [&](const auto& g) { paid.push_back(g.size()); });
    ASSERT_EQ(pending.size(), 2u);
    // Both videos were started while the claim was open, so it has to be checked again when each
    // answers. The first pays two days and stamps today; the second finds today taken and answers
    // with an empty list. The index ends at 1 + 2 = 3, not 5.
    for (auto& cb : pending)
        cb(true);
    EXPECT_EQ(paid, (std::vector<size_t>{2, 0}));
    EXPECT_EQ(UserData::IndexDailyRerward(), 3);
}

TEST_F(DailyRewardTest, TheVideosTwoDaysAreSavedAtItsEndAndShownOnceAtItsClose) {
    UserData::SetIndexDailyRerward(1);
    UserData::SetTimeDailyReward("2026-11-30T10:00:00");
    std::function<void()> end;
    DailyReward::RewardedCallback close;
    // Holds the two callbacks apart so that the test can fire them in its own order and look at
    // the save between them.
    auto held = [&](DailyReward::RewardedCallback cb, std::function<void()> e) {
        close = std::move(cb);
        end = std::move(e);
    };
    int told = 0;
    std::vector<size_t> shown;
    DailyReward::ClaimWithVideo(
        days, held, [&] { ++told; }, [&](const auto& g) { shown.push_back(g.size()); });
    ASSERT_TRUE(end && close);
    end();
    // On "Reward earned!", before the close: both days are in the save already.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(UserData::IndexDailyRerward(), 3);
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-01T10:00:00");
    // The two days are day 2, a shuffle, and day 3, 200 coins, so the balance has grown and a
    // second payment would show in it.
    const int coins = UserData::Coin();
    EXPECT_GT(coins, 0);
    // The end told twice, then the close (also after an early false): paid once, shown once.
    end();
    // The close with false shows an empty list but does not lose the two days already paid: the
    // close with true still hands them over. Hence 0 and then 2 in `shown`.
    close(false);
    close(true);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(shown, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(UserData::IndexDailyRerward(), 3);
    EXPECT_EQ(UserData::Coin(), coins);
}

TEST_F(DailyRewardTest, AnUnreadableSavedTimeKeepsTodaysClaimOpen) {
    UserData::SetIndexDailyRerward(3);
    // This text is not in the ISO form the stamps are saved in, so it cannot be read as a time.
    UserData::SetTimeDailyReward("12/24/2026 10:00:00 PM");
    // The look itself mends the save: it reports the unreadable text and writes a stamp one day
    // before now, 30 November at 10:00, which leaves today's claim open.
    EXPECT_TRUE(DailyReward::CanClaim());
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("12/24/2026 10:00:00 PM"), std::string::npos);
    EXPECT_EQ(UserData::TimeDailyReward(), "2026-11-30T10:00:00");
    EXPECT_TRUE(DailyReward::CanClaim());
    EXPECT_EQ(Problems().size(), 1u);  // mended once, not on every look

    // The mend touches the time only. The index is still 3, so the player gets day 4 and does not
    // start over.
    auto day = DailyReward::ClaimOne(days);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->Id, 3);
    EXPECT_FALSE(DailyReward::CanClaim());
}

TEST_F(DailyRewardTest, SettingTheClockBackAndForthNeverPaysASecondClaimOnOneDay) {
    // Claimed on 10 December; the clock is set back, looked at (the view refreshes there), then
    // put right again on the same day. Nothing more is paid until 11 December.
    const struct {
        const char* name;
        LocalDateTime back;
    } cases[] = {
        {"an hour back", At(2026, 12, 10, 8)},   {"a day back", At(2026, 12, 9, 9)},
        {"two days back", At(2026, 12, 8, 9)},   {"a month back", At(2026, 11, 10, 9)},
        {"into last year", At(2025, 12, 10, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        ClaimAt(At(2026, 12, 10, 9));
        SetNow(c.back);
        // Looking at the calendar must leave the stamp alone. If it moved to the set-back date,
        // putting the clock right would open a second claim on 10 December.
        EXPECT_FALSE(DailyReward::CanClaim());
        EXPECT_FALSE(DailyReward::ClaimOne(days));
        // Every day between the set-back date and the claim's: still nothing.
        for (LocalDateTime d = c.back; d.DayNumber() <= At(2026, 12, 10).DayNumber();
             d = d.PlusDays(1)) {
            // Going by day number takes in the claim's own date whatever the hour. "a day back"
            // tries 9 and 10 December; "into last year" tries 366 dates.
            SetNow(d);
            EXPECT_FALSE(DailyReward::ClaimOne(days)) << engine::FormatIso8601(d);
        }
        SetNow(At(2026, 12, 10, 23));
        EXPECT_FALSE(DailyReward::ClaimOne(days));
        EXPECT_EQ(UserData::IndexDailyRerward(), 1);
        EXPECT_EQ(UserData::TimeDailyReward(), "2026-12-10T09:00:00");
        // The first date after the stamp pays again, and as the next day of the calendar: all the
        // clock changes cost the player nothing.
        SetNow(At(2026, 12, 11, 9));
        EXPECT_TRUE(DailyReward::ClaimOne(days));
        EXPECT_EQ(UserData::IndexDailyRerward(), 2);
    }
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DailyRewardTest, AClaimMadeWithTheClockFarAheadWaitsForItsDate) {
    // Far forwards: the claim opens as on any later date and is stamped in 2040.
    ClaimAt(At(2026, 12, 10, 9));
    SetNow(At(2040, 1, 1, 9));
    ASSERT_TRUE(DailyReward::ClaimOne(days));
    EXPECT_EQ(UserData::TimeDailyReward(), "2040-01-01T09:00:00");

    // Put right: the stamp stays, so moving the clock cannot be used to claim again; the next
    // claim opens once the date passes it.
    SetNow(At(2026, 12, 11, 9));
    EXPECT_FALSE(DailyReward::CanClaim());
    EXPECT_EQ(UserData::TimeDailyReward(), "2040-01-01T09:00:00");
    SetNow(At(2040, 1, 1, 20));
    EXPECT_FALSE(DailyReward::CanClaim());
    SetNow(At(2040, 1, 2, 9));
    EXPECT_TRUE(DailyReward::CanClaim());
    // The third claim pays the third day, Id 2. The thirteen years between the stamps do not move
    // the index.
    EXPECT_EQ(DailyReward::ClaimOne(days)->Id, 2);
    EXPECT_EQ(UserData::IndexDailyRerward(), 3);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DailyRewardTest, ADayPaysOneOfEachBoosterAndNoTickets) {
    DataDailyReward day;
    day.CountCoins = 40;
    day.CountTickets = 9;
    day.CountShuffle = 3;
    day.CountVipSlot = 2;
    // Coins are paid in full, but a booster count only says whether one is given: 3 shuffles pay
    // 1, and the sort count left unset pays none. Tickets stay at 50, where paying the 9 would
    // make 59.
    DailyReward::Grant(day);
    EXPECT_EQ(UserData::Coin(), 40);
    EXPECT_EQ(UserData::Ticket(), 50);
    EXPECT_EQ(UserData::GetToolBoster(Tool::SHUFFLE), 1);
    EXPECT_EQ(UserData::GetToolBoster(Tool::SORT), 0);
    EXPECT_EQ(UserData::GetToolBoster(Tool::VIP_SLOT), 1);

    // The sum would be 2147483660, 13 too many for an int, and signed overflow is undefined in
    // C++. The balance stops at the largest value instead.
    UserData::SetCoin(2147483620);  // 40 more would pass the largest int
    DailyReward::Grant(day);
    EXPECT_EQ(UserData::Coin(), 2147483647);
}

// Every reward of a day shows with its own picture: the last day's coins and both boosters,
// not "500 +2".
TEST_F(DailyRewardTest, ADayShowsEachOfItsRewardsWithItsPicture) {
    // `day` is a position in `days`, so 6 is the last day. Its three pictures stand for coins,
    // shuffle and sort, while the count text gives the coins alone.
    const struct {
        int day;
        size_t pictures;
        const char* count;
    } cases[] = {{0, 1, "100"}, {1, 1, "x1"}, {6, 3, "500"}};
    engine::World world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        engine::GameObject* parent = engine::GameObject::Create("Calendar");
        engine::ui::RectTransform::Of(parent)->SetSizeDelta(glm::vec2(600.0f));
        ItemDailyReward* item = ItemDailyReward::Build(&parent->Transform(), days[c.day],
                                                       glm::vec2(0.0f), glm::vec2(150.0f, 190.0f));
        std::vector<engine::GameObject*> pictures;
        engine::GameObject* face = item->GameObject()->FindChild("Face");
        ASSERT_NE(face, nullptr);
        // Pictures are recognised by name: rfind with position 0 matches only at the start, so it
        // tests for the prefix "Preview". Only direct children of "Face" are counted, so renaming
        // or nesting them changes the result.
        for (engine::Transform* child : face->Transform().Children())
            if (child->GameObject()->Name().rfind("Preview", 0) == 0)
                pictures.push_back(child->GameObject());
        EXPECT_EQ(pictures.size(), c.pictures);
        EXPECT_EQ(item->CountText()->GetText(), c.count);
    }
    // The loop leaves its parents standing, one for each case, and they are cleared here together.
    world.DestroyAllObjects();
}

TEST_F(DailyRewardTest, ABadCalendarFileNamesFileFieldAndProblem) {
    // The authored file has to pass first. Each bad copy below differs from it in one place, so
    // the error can come only from that change.
    nlohmann::json good = *engine::Resources::LoadJson(DataDailyReward::RESOURCE);
    auto parse = [](const nlohmann::json& j) { DataDailyReward::Parse(j); };
    EXPECT_EQ(RecordFile::Check(good, parse), "");

    // An Id must equal its position, hence the odd range "3 to 3". A misspelt key such as
    // CountCoin is an error of its own, even with the proper CountCoins still beside it.
    const struct {
        const char* field;
        nlohmann::json value;
        const char* error;
    } cases[] = {
        {"CountCoins", -5, "days[3].CountCoins: must be 0 to 1000000, got -5"},
        {"CountSort", "1", "days[3].CountSort: must be a whole number"},
        {"Id", 4, "days[3].Id: must be 3 to 3, got 4"},
        {"SpriteFrame",
         {"Daily/frame"},
         "days[3].SpriteFrame: must name 2 frames (other days, "
         "the next day)"},
        {"CountCoin", 5, "days[3].CountCoin: unknown field"},
    };
    for (const auto& c : cases) {
        nlohmann::json bad = good;
        // Assigning through [] replaces a field that exists and adds one that does not, which is
        // how the unknown field gets in.
        bad["days"][3][c.field] = c.value;
        EXPECT_EQ(RecordFile::Check(bad, parse), c.error);
    }
    nlohmann::json shortFile = good;
    // Positions count from zero, so this removes the seventh and last day and leaves six.
    shortFile["days"].erase(6);
    EXPECT_EQ(RecordFile::Check(shortFile, parse), "days: must hold 7 days, has 6");
    nlohmann::json missing = good;
    missing["days"][0].erase("SpritePreview");
    EXPECT_EQ(RecordFile::Check(missing, parse), "days[0].SpritePreview: missing");

    // From a file: one error line naming it.
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "tollberry_daily_bad";
    fs::create_directories(root / "data");
    nlohmann::json bad = good;
    // 1.5 is a valid JSON number, so the file parses and the fault is found by the check for whole
    // numbers.
    bad["days"][2]["CountShuffle"] = 1.5;
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before LoadAll reads it.
    std::ofstream(root / "data" / "daily_rewards.json") << bad.dump();
    const fs::path saved = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(root);
    EXPECT_FALSE(DataDailyReward::LoadAll());
    // The content root is shared by the whole program. It is put back before the next ASSERT,
    // which could leave the test early and keep later loads pointed at the temporary folder.
    engine::Resources::SetContentRoot(saved);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(
        Problems()[0].find("daily_rewards.json: days[2].CountShuffle: must be a whole number"),
        std::string::npos)
        << Problems()[0];
    fs::remove_all(root);
}

}  // namespace
