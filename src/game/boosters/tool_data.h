#pragma once
// The authored offers of the tool view, read from content/data/tools.json: the three boosters
// (in TYPE_TOOL order), the slot unlock and the continue offer of a stuck player. A malformed
// record is refused with one error line naming the file, the field and the problem
// ("Data file content/data/tools.json: boosters[1].Prices: must be 0 to 1000000, got -5").
//
// For a booster, Preview names its skeletal rig (content/rigs), which the offer view plays; for
// the other offers it names the icon drawn in the rig's place.
#include "game/core/data_tool.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

struct ToolData {
    static inline const char* RESOURCE = "data/tools";
    static constexpr int BOOSTERS = 3;
    static constexpr int ID_VIDEO_ONLY = 3;
    static constexpr int ID_CONTINUE = 4;
    static constexpr int MAX_PRICE = 1000000;

    std::array<DataTool, BOOSTERS> boosters;
    DataTool unlockSlot;
    DataTool continueOffer;

    // Empty (and the error line) when the file is missing or wrong.
    static std::optional<ToolData> Load();
    // Reads a parsed file; throws RecordError.
    static ToolData Parse(const nlohmann::json& root);

    // The shipped records, read once. A refused file (the error line says why) leaves the
    // built-in copy of the shipped offers, so the level still plays at the same prices.
    static const ToolData& Shared();
    // The built-in copy of the shipped offers (a test keeps it in step with the file).
    static ToolData BuiltIn();
    // The booster of that TYPE_TOOL value (0..2).
    static const DataTool& Booster(int idTool);
};
