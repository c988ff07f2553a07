#pragma once
// The level-complete gift boxes as authored in content/data/reward_boxes.json, and which box a
// won level fills: the box of the stored box count, or, past the end of the list, a default box
// of five levels after the level that opened the last one.
#include "game/core/reward_box_data.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class RewardBoxList {
  public:
    static inline const char* RESOURCE = "data/reward_boxes";

    // Empty (and one error line naming the file, the field and the problem) when the file is
    // missing or wrong.
    static std::optional<std::vector<RewardBoxData>> Load();
    // Throws RecordError.
    static std::vector<RewardBoxData> Parse(const nlohmann::json& root);
    // The shipped list, read once; an empty list when the file is refused (every box is then a
    // default box, so the bar still moves and boxes still open).
    static const std::vector<RewardBoxData>& Shared();

    // The box in progress: boxes[boxCount] when there is one, else the default box after
    // lastLevelReceiveReward.
    static RewardBoxData BoxAt(const std::vector<RewardBoxData>& boxes, int boxCount,
                               int lastLevelReceiveReward);

    // What the bar shows for a won level inside box: its fill before and after the win (below
    // 0 shows as empty) and its text ("5/7").
    struct Bar {
        float fillFrom = 0.0f;
        float fillTo = 0.0f;
        std::string text;
        bool completes = false;  // the won level is the box's last (or past it)
        bool opens = false;      // the box opens: the same as completes
    };
    static Bar BarFor(const RewardBoxData& box, int wonLevel);
};
