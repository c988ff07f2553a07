#pragma once
// The lucky wheel's six gifts and its spin curve, as authored in content/data/wheel.json.
#include "game/core/configs.h"
#include "game/meta/spin_curve.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

struct DataGiftWheel {
    int Id = 0;     // the author's own label
    int Count = 0;  // coins of a coin gift; the number shown on any gift
    Configs::TYPE_REWARD TypeReward = Configs::TYPE_REWARD::COIN;
    std::string SpritePreview;
};

struct WheelData {
    static constexpr int GIFTS = 6;
    static inline const char* RESOURCE = "data/wheel";

    std::vector<DataGiftWheel> gifts;  // in sector order, clockwise from the top
    SpinCurve curve;

    // Empty (and one error line naming the file, the field and the problem) when the file is
    // missing or wrong.
    static std::optional<WheelData> Load();
    // Throws RecordError.
    static WheelData Parse(const nlohmann::json& root);

    // "COIN", "TICKET", "SHUFFLE", "SORT", "VIP_SLOT".
    static const char* RewardName(Configs::TYPE_REWARD type);
};
