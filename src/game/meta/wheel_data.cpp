#include "game/meta/wheel_data.h"

#include "game/core/record_reader.h"

namespace {
// The kinds a file may name. Parse compares the text with RewardName for each entry, so a new kind
// must be added both here and in that switch.
constexpr Configs::TYPE_REWARD kRewards[] = {
    Configs::TYPE_REWARD::COIN, Configs::TYPE_REWARD::TICKET, Configs::TYPE_REWARD::SHUFFLE,
    Configs::TYPE_REWARD::SORT, Configs::TYPE_REWARD::VIP_SLOT};
}

const char* WheelData::RewardName(Configs::TYPE_REWARD type) {
    switch (type) {
        case Configs::TYPE_REWARD::COIN: return "COIN";
        case Configs::TYPE_REWARD::TICKET: return "TICKET";
        case Configs::TYPE_REWARD::SHUFFLE: return "SHUFFLE";
        case Configs::TYPE_REWARD::SORT: return "SORT";
        case Configs::TYPE_REWARD::VIP_SLOT: return "VIP_SLOT";
    }
    return "?";
}

WheelData WheelData::Parse(const nlohmann::json& root) {
    RecordReader file(root, "", {"gifts", "curve"});
    const nlohmann::json& gifts = file.Array("gifts");
    if (gifts.size() != GIFTS)
        throw RecordError{"gifts", "must hold " + std::to_string(GIFTS) + " gifts, has " +
                                       std::to_string(gifts.size())};
    WheelData out;
    // Gifts keep the file's order. An error names its place, for example "gifts[1].Count".
    for (size_t i = 0; i < gifts.size(); ++i) {
        RecordReader r(gifts[i], RecordReader::Index("gifts", i),
                       {"Id", "Count", "TypeReward", "SpritePreview"});
        DataGiftWheel g;
        g.Id = r.Integer("Id");
        g.Count = r.Integer("Count", 1, 1000000);
        const std::string type = r.Text("TypeReward");
        bool known = false;
        // The match is exact, including case: "coin" is refused.
        for (auto reward : kRewards)
            if (type == RewardName(reward)) {
                g.TypeReward = reward;
                known = true;
            }
        if (!known)
            throw RecordError{
                r.Path("TypeReward"),
                "must be COIN, TICKET, SHUFFLE, SORT or VIP_SLOT, got '" + type + "'"};
        g.SpritePreview = r.Text("SpritePreview");
        out.gifts.push_back(std::move(g));
    }
    // Tested first because at() on a missing key throws the JSON library's own exception, which
    // RecordFile::Check does not catch.
    if (!root.contains("curve"))
        throw RecordError{"curve", "missing"};
    out.curve = SpinCurve::Parse(root.at("curve"), "curve");
    return out;
}

// Empty when the file can't be read or Parse refuses it; gifts read before the error are not
// returned.
std::optional<WheelData> WheelData::Load() { return RecordFile::LoadRecords(RESOURCE, &Parse); }
