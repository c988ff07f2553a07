#pragma once
// The seven-day reward calendar's rules over the saved claim count and claim time.
//
// One day can be claimed per calendar day of the player's clock; a missed day costs nothing,
// the next claim just takes the next day of the calendar; a rewarded video claims two days at
// once; after the seventh day the calendar is closed for good. The first day is claimable on
// the very day the calendar is first shown.
//
// Every date comes from engine::WallClock::Current(). The saved time is ISO 8601 local text.
// A saved time that cannot be read never loses a claim, and a clock set back never pays more:
// see ClaimTime.
#include "engine/core/wall_clock.h"
#include "game/meta/data_daily_reward.h"

#include <functional>
#include <optional>
#include <vector>

class DailyReward {
  public:
    // True when the video was watched to the end.
    using RewardedCallback = std::function<void(bool earned)>;
    // Shows a rewarded video (the ad layer's ShowRewarded): `earned` runs the moment it reaches
    // its end, the callback when the player has closed it.
    using ShowRewarded = std::function<void(RewardedCallback, std::function<void()> earned)>;
    // The days a claim granted, in calendar order; empty when nothing was granted.
    using Granted = std::vector<DataDailyReward>;

    // Whether today's claim is still open by the dates alone: the saved day lies before
    // today, or it is today and nothing has been claimed yet.
    static bool CheckValidDailyBonus();
    // Days claimed so far (0..7), which is also the Id of the next day to claim.
    static int ClaimedDays();
    static bool IsClosed() { return ClaimedDays() >= DataDailyReward::DAYS; }
    // A claim can be made now: the calendar is open and today's claim is not used.
    static bool CanClaim() { return !IsClosed() && CheckValidDailyBonus(); }

    // The first showing of the calendar starts it: stores now when no time is saved yet.
    static void StampFirstShowing();
    // Saves now as the time of the last claim.
    static void SetTimeStamp();

    // The button's claim: the next day is granted, now saved, the count moved on. Empty when
    // no claim can be made now.
    static std::optional<DataDailyReward> ClaimOne(const std::vector<DataDailyReward>& days);
    // The video's claim: the moment the video reaches its end, if the claim is still open,
    // onEarned runs and the next two days are granted (one when only one is left), the time
    // and the count saved in one write, so a game closed on "Reward earned!" keeps them. done
    // gets what was granted once the player closes the video (empty when the video failed or
    // nothing could be claimed). A `show` that tells no end grants at the close instead.
    static void ClaimWithVideo(const std::vector<DataDailyReward>& days, const ShowRewarded& show,
                               std::function<void()> onEarned,
                               std::function<void(const Granted&)> done);

    // Pays one day: its coins, and one of each booster it names.
    static void Grant(const DataDailyReward& day);

    // The saved claim time: none saved reads as now; text that is not a time is mended to the
    // day before today (saved and logged once) so today's claim stays open. A time after today
    // is kept: the next claim waits until the date passes it, so setting the clock back and
    // forth never opens a claim twice.
    static engine::LocalDateTime ClaimTime(const engine::LocalDateTime& now);

  private:
    // Grants the next day and counts it; empty when the calendar is closed.
    static std::optional<DataDailyReward> Claim(const std::vector<DataDailyReward>& days);
};
