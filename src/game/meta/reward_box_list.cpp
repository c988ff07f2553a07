/*
 * Turns the authored gift box JSON into records and works out which box is in progress and how far
 * a won level fills it. Parse checks each record as it reads it and throws RecordError at the
 * first bad field, so a list is returned complete or not at all. Load runs Parse through
 * RecordFile, and Shared keeps that result for the life of the program. BoxAt and BarFor are pure
 * helpers: the caller supplies the box count and levels.
 */
#include "game/meta/reward_box_list.h"

#include "game/core/record_reader.h"

#include <limits>

std::vector<RewardBoxData> RewardBoxList::Parse(const nlohmann::json& root) {
    RecordReader file(root, "", {"_comment", "boxes"});
    const nlohmann::json& boxes = file.Array("boxes");
    std::vector<RewardBoxData> out;
    constexpr int kMaxLevel = std::numeric_limits<int>::max() - 1;
    for (size_t i = 0; i < boxes.size(); ++i) {
        RecordReader r(boxes[i], RecordReader::Index("boxes", i),
                       {"levelRange", "currency", "toolShuffle", "toolSort", "toolVipSlot"});
        RewardBoxData box;
        const std::vector<int> range = r.Integers("levelRange", 2);
        if (range[0] < 1 || range[0] > kMaxLevel)
            throw RecordError{r.Path("levelRange"), "the first level must be 1 or more"};
        // Equal ends are allowed: a range of 5 to 5 is a box filled by a single win.
        if (range[1] < range[0])
            throw RecordError{r.Path("levelRange"),
                              "the last level must not come before the first (" +
                                  std::to_string(range[0]) + ", " + std::to_string(range[1]) + ")"};
        box._levelRange = {range[0], range[1]};
        const std::vector<int> currency = r.Integers("currency", 2);
        if (currency[0] < 0 || currency[1] < 0)
            throw RecordError{r.Path("currency"), "coins and tickets must not be negative"};
        box._currency = {currency[0], currency[1]};
        box._toolShuffle = r.Integer("toolShuffle", 0, 1000000);
        box._toolSort = r.Integer("toolSort", 0, 1000000);
        box._toolVipSlot = r.Integer("toolVipSlot", 0, 1000000);
        out.push_back(box);
    }
    return out;
}

std::optional<std::vector<RewardBoxData>> RewardBoxList::Load() {
    return RecordFile::LoadRecords(RESOURCE, &Parse);
}

const std::vector<RewardBoxData>& RewardBoxList::Shared() {
    // A function-local static is initialised on the first call, so a failed load is also kept as
    // an empty list and not tried again.
    static const std::vector<RewardBoxData> boxes = Load().value_or(std::vector<RewardBoxData>{});
    return boxes;
}

RewardBoxData RewardBoxList::BoxAt(const std::vector<RewardBoxData>& boxes, int boxCount,
                                   int lastLevelReceiveReward) {
    // The negative test comes first because boxCount is used directly as an index.
    if (boxCount >= 0 && boxCount < static_cast<int>(boxes.size()))
        return boxes[boxCount];
    RewardBoxData box;
    box.SetDefaultData(lastLevelReceiveReward);
    return box;
}

RewardBoxList::Bar RewardBoxList::BarFor(const RewardBoxData& box, int wonLevel) {
    const glm::ivec2 range = box.LevelRange();
    // In double: a window near the top of the int range must not overflow.
    const double span = static_cast<double>(range.y) - range.x + 1.0;
    Bar bar;
    // Both ends of the window count, so each win is worth 1 / span. For levels 3 to 7 the span is
    // 5, and winning level 5 moves the bar from 0.4 to 0.6; winning level 7 ends at 1.0. Nothing
    // is clamped here: level 2 would start at -0.2.
    bar.fillFrom = static_cast<float>((static_cast<double>(wonLevel) - range.x) / span);
    bar.fillTo = static_cast<float>((static_cast<double>(wonLevel) - range.x + 1.0) / span);
    bar.text = std::to_string(wonLevel) + "/" + std::to_string(range.y);
    bar.completes = wonLevel >= range.y;
    // A win past the window (boxes authored out of step, a save from an older build) still
    // opens the box it completes: counting it done without paying it would lose it.
    bar.opens = bar.completes;
    return bar;
}
