/*
 * Supplies the offer data of the boosters, the slot unlock and the continue. Shared loads the
 * records file once through Load and Parse, and falls back to the BuiltIn table when that gives
 * nothing. Parse accepts a file as a whole or throws a RecordError at the first bad record, so a
 * half-read set is never returned. Booster is the lookup by id on top of Shared.
 */
#include "game/boosters/tool_data.h"

#include "game/core/record_reader.h"
#include "game/ui/text_id.h"

#include <string>

namespace {

// idTool is the value the record must carry where it stands in the file.
DataTool ReadTool(const nlohmann::json& value, const std::string& path, int idTool) {
    RecordReader r(value, path,
                   {"IdTool", "TitleTool", "Description", "Preview", "Prices", "IdLanguageTitle",
                    "IdLanguageDescription"});
    DataTool t;
    // The lowest and highest allowed values are both idTool, so the record at boosters[1] must say
    // 1. A reordered list is refused instead of giving one booster another's price.
    t.IdTool = r.Integer("IdTool", idTool, idTool);
    t.TitleTool = r.Text("TitleTool");
    // The title builds analytics event names: an empty one would merge every offer's events.
    if (t.TitleTool.empty())
        throw RecordError{r.Path("TitleTool"), "must not be empty"};
    t.Description = r.Text("Description");
    t.Preview = r.Text("Preview");
    if (t.Preview.empty())
        throw RecordError{r.Path("Preview"), "must name a rig or an icon"};
    t.Prices = r.Integer("Prices", 0, ToolData::MAX_PRICE);
    // Text ids run from 0 to COUNT - 1, which keeps both ids inside the text table.
    t.IdLanguageTitle = r.Integer("IdLanguageTitle", 0, TextId::COUNT - 1);
    t.IdLanguageDescription = r.Integer("IdLanguageDescription", 0, TextId::COUNT - 1);
    return t;
}

}  // namespace

ToolData ToolData::Parse(const nlohmann::json& root) {
    RecordReader file(root, "", {"boosters", "unlockSlot", "continue"});
    const nlohmann::json& boosters = file.Array("boosters");
    // Checked before the loop, which writes by index into an array of fixed size: an extra entry
    // would land past its end, and a short list would leave boosters unset.
    if (boosters.size() != BOOSTERS)
        throw RecordError{"boosters", "must hold " + std::to_string(BOOSTERS) + " boosters, has " +
                                          std::to_string(boosters.size())};
    ToolData out;
    for (size_t i = 0; i < boosters.size(); ++i)
        out.boosters[i] =
            ReadTool(boosters[i], RecordReader::Index("boosters", i), static_cast<int>(i));
    // Tested before root.at, which would report a missing key with the JSON library's own
    // exception and not a RecordError.
    if (!file.Has("unlockSlot"))
        throw RecordError{"unlockSlot", "missing"};
    out.unlockSlot = ReadTool(root.at("unlockSlot"), "unlockSlot", ID_VIDEO_ONLY);
    if (!file.Has("continue"))
        throw RecordError{"continue", "missing"};
    out.continueOffer = ReadTool(root.at("continue"), "continue", ID_CONTINUE);
    return out;
}

std::optional<ToolData> ToolData::Load() { return RecordFile::LoadRecords(RESOURCE, &Parse); }

// These rows don't pass through ReadTool, so its rules must be kept by hand: the id equals the
// index, and neither title nor preview is empty.
ToolData ToolData::BuiltIn() {
    ToolData out;
    out.boosters[0] = {0, "ShuffleVehicles", "", "tool_shuffle", 100, 30, 31};
    out.boosters[1] = {1, "OnSortData", "", "tool_sort", 120, 32, 33};
    out.boosters[2] = {2, "VIPSLOT", "", "tool_vip", 150, 34, 35};
    out.unlockSlot = {ID_VIDEO_ONLY, "UnlockSlot", "", "local_parking", 0, 36, 37};
    out.continueOffer = {ID_CONTINUE, "Revive", "", "local_parking", 150, 38, 39};
    return out;
}

const ToolData& ToolData::Shared() {
    // A refused file must not make every booster free: the offers keep the shipped prices.
    static const ToolData shared = [] {
        if (std::optional<ToolData> loaded = Load())
            return *loaded;
        return BuiltIn();
    }();
    // The static is filled on the first call and kept until the program ends, so references to it
    // stay valid and later edits to the file have no effect on this run.
    return shared;
}

// An id out of range, such as -1 or 3, gets booster 0, so the reference is valid for any input.
const DataTool& ToolData::Booster(int idTool) {
    const ToolData& data = Shared();
    return data.boosters[idTool >= 0 && idTool < BOOSTERS ? idTool : 0];
}
