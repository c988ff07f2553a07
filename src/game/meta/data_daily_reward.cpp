/*
 * Builds the reward calendar from parsed JSON, giving a caller either the complete calendar or
 * nothing. LoadAll hands Parse to the shared record loader, and Parse throws RecordError at a
 * wrong day or frame count, so one bad day rejects the whole file.
 */
#include "game/meta/data_daily_reward.h"

#include "game/core/record_reader.h"

std::vector<DataDailyReward> DataDailyReward::Parse(const nlohmann::json& root) {
    RecordReader file(root, "", {"days"});
    const nlohmann::json& days = file.Array("days");
    if (days.size() != DAYS)
        throw RecordError{"days", "must hold " + std::to_string(DAYS) + " days, has " +
                                      std::to_string(days.size())};
    std::vector<DataDailyReward> out;
    for (size_t i = 0; i < days.size(); ++i) {
        RecordReader r(days[i], RecordReader::Index("days", i),
                       {"Id", "CountCoins", "CountTickets", "CountShuffle", "CountSort",
                        "CountVipSlot", "SpritePreview", "SpriteFrame"});
        // For the Id below, i is both the lower and the upper limit, which leaves one valid value:
        // the third entry (i = 2) must carry Id 2.
        DataDailyReward d;
        // The claim count doubles as the next day's Id, so the days must be in order.
        d.Id = r.Integer("Id", static_cast<int>(i), static_cast<int>(i));
        d.CountCoins = r.Integer("CountCoins", 0, 1000000);
        d.CountTickets = r.Integer("CountTickets", 0, 1000000);
        d.CountShuffle = r.Integer("CountShuffle", 0, 1000);
        d.CountSort = r.Integer("CountSort", 0, 1000);
        d.CountVipSlot = r.Integer("CountVipSlot", 0, 1000);
        d.SpritePreview = r.Texts("SpritePreview");
        d.SpriteFrame = r.Texts("SpriteFrame");
        // The position in this list carries meaning, so a shorter or longer list is refused here.
        if (d.SpriteFrame.size() != 2)
            throw RecordError{r.Path("SpriteFrame"),
                              "must name 2 frames (other days, the next day)"};
        out.push_back(std::move(d));
    }
    return out;
}

std::optional<std::vector<DataDailyReward>> DataDailyReward::LoadAll() {
    return RecordFile::LoadRecords(RESOURCE, &Parse);
}
