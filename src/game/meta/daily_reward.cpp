#include "game/meta/daily_reward.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/core/configs.h"
#include "game/core/user_data.h"
#include "game/meta/meta_rewards.h"

#include <algorithm>
#include <memory>

using engine::LocalDateTime;

namespace {
// A saved text shown in a log line: one line, and short.
std::string Shown(std::string text) {
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there, and
    // accented letters in UTF-8 would turn into question marks.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
    return text;
}
}  // namespace

LocalDateTime DailyReward::ClaimTime(const LocalDateTime& now) {
    const std::string text = UserData::TimeDailyReward();
    if (text.empty())
        return now;
    std::optional<LocalDateTime> saved = engine::ParseIso8601(text);
    if (!saved) {
        LocalDateTime yesterday = now.PlusDays(-1);
        engine::Log::Warn(
            "Daily reward: the saved claim time '{}' is not a date; saved {} in its place so "
            "today's claim stays open",
            Shown(text), engine::FormatIso8601(yesterday));
        UserData::SetTimeDailyReward(engine::FormatIso8601(yesterday));
        return yesterday;
    }
    // A saved time after the clock's date stays as it is: the clock was set back, and moving
    // the stamp back with it would open the same day's claim again when the clock returns.
    return *saved;
}

bool DailyReward::CheckValidDailyBonus() {
    const LocalDateTime now = engine::WallClock::Current().Now();
    const LocalDateTime stamp = ClaimTime(now);
    if (stamp.year < now.year)
        return true;
    // The first showing stamps today without a claim, so a count of 0 has to keep today open.
    if (stamp.DayNumber() == now.DayNumber() && ClaimedDays() == 0)
        return true;
    // Whole dates, not days of the year: a claim on 1 January stays ahead of a clock set back
    // to 31 December.
    return stamp.DayNumber() < now.DayNumber();
}

int DailyReward::ClaimedDays() {
    // The clamp keeps a bad saved count usable: -3 reads as 0, and 12 reads as 7, which is a
    // closed calendar.
    return std::clamp(UserData::IndexDailyRerward(), 0, DataDailyReward::DAYS);
}

void DailyReward::StampFirstShowing() {
    if (UserData::TimeDailyReward().empty())
        SetTimeStamp();
}

void DailyReward::SetTimeStamp() {
    UserData::SetTimeDailyReward(engine::FormatIso8601(engine::WallClock::Current().Now()));
}

void DailyReward::Grant(const DataDailyReward& day) {
    if (day.CountCoins > 0)
        MetaRewards::AddCoins(day.CountCoins);
    if (day.CountShuffle > 0)
        MetaRewards::AddTool(Configs::TYPE_TOOL::SHUFFLE);
    if (day.CountSort > 0)
        MetaRewards::AddTool(Configs::TYPE_TOOL::SORT);
    if (day.CountVipSlot > 0)
        MetaRewards::AddTool(Configs::TYPE_TOOL::VIP_SLOT);
}

std::optional<DataDailyReward> DailyReward::Claim(const std::vector<DataDailyReward>& days) {
    const int n = ClaimedDays();
    if (n >= DataDailyReward::DAYS || n >= static_cast<int>(days.size()))
        return std::nullopt;
    Grant(days[n]);
    UserData::SetIndexDailyRerward(n + 1);
    return days[n];
}

std::optional<DataDailyReward> DailyReward::ClaimOne(const std::vector<DataDailyReward>& days) {
    if (!CanClaim())
        return std::nullopt;
    SetTimeStamp();
    return Claim(days);
}

void DailyReward::ClaimWithVideo(const std::vector<DataDailyReward>& days, const ShowRewarded& show,
                                 std::function<void()> onEarned,
                                 std::function<void(const Granted&)> done) {
    auto finish = [done](const Granted& granted) {
        if (done)
            done(granted);
    };
    if (!CanClaim() || !show) {
        finish({});
        return;
    }
    // What this video's end granted, shown at its close; granted at most once.
    struct Claimed {
        bool tried = false;
        Granted days;
    };
    auto claimed = std::make_shared<Claimed>();
    auto grant = [days, claimed, onEarned] {
        if (claimed->tried)
            return;
        claimed->tried = true;
        // Asked again: a second video answered after the first was paid must pay nothing.
        if (!CanClaim())
            return;
        if (onEarned)
            onEarned();
        engine::PreferenceStore::Batch batch;
        SetTimeStamp();
        for (int i = 0; i < 2; ++i)
            if (auto day = Claim(days))
                claimed->days.push_back(*day);
    };
    show(
        [claimed, grant, finish](bool earned) {
            if (!earned) {
                finish({});
                return;
            }
            grant();
            finish(claimed->days);
        },
        grant);
}
