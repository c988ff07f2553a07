#pragma once
// One day of the seven-day reward calendar, as authored in content/data/daily_rewards.json.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

struct DataDailyReward {
    static constexpr int DAYS = 7;

    int Id = 0;  // 0-based place in the calendar
    int CountCoins = 0;
    // Shown on the day's picture only: the calendar pays coins and boosters, not tickets.
    int CountTickets = 0;
    // Any count above 0 grants exactly one of that booster.
    int CountShuffle = 0;
    int CountSort = 0;
    int CountVipSlot = 0;
    std::vector<std::string> SpritePreview;
    // Index 0 for a day that is not next, 1 for the day that can be claimed next.
    std::vector<std::string> SpriteFrame;

    static inline const char* RESOURCE = "data/daily_rewards";

    // The seven days from the content folder; empty (and one error line naming the file, the
    // field and the problem) when the file is missing or wrong.
    static std::optional<std::vector<DataDailyReward>> LoadAll();
    // Reads a parsed file; throws RecordError.
    static std::vector<DataDailyReward> Parse(const nlohmann::json& root);
};
