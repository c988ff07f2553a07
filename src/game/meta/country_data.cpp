/*
 * Turns the countries JSON into a checked CountryTable and picks the name to show for a language.
 * Load passes Parse to RecordFile::LoadRecords; Parse reads the player's record first, then the
 * list, and both go through Range, Names and FlagName. A broken rule throws a RecordError with the
 * field's path, which ends the parse, so a half-filled table is never returned.
 */
#include "game/meta/country_data.h"

#include "game/core/record_reader.h"

#include <set>

namespace {
constexpr int kMaxBase = 1000000;  // thousands: keeps x * 1000 inside an int

glm::ivec2 Range(const RecordReader& r) {
    std::vector<int> v = r.Integers("BaseScoreRange", 2);
    // The upper bound is exclusive, so [5, 5] would hold no score and is refused. Testing only low
    // against 0 and high against kMaxBase is enough, because low < high bounds the other two
    // sides.
    if (v[0] < 0 || v[1] > kMaxBase || v[0] >= v[1])
        throw RecordError{r.Path("BaseScoreRange"), "must be [low, high] with 0 <= low < high <= " +
                                                        std::to_string(kMaxBase)};
    return {v[0], v[1]};
}

// The optional names per language: one for each of the five, none empty.
std::vector<std::string> Names(const RecordReader& r) {
    if (!r.Has("Names"))
        return {};
    std::vector<std::string> names = r.Texts("Names");
    constexpr size_t kLanguages = 5;
    // DisplayName indexes this list by language id, so a shorter list would show Name for the last
    // languages without a word.
    if (names.size() != kLanguages)
        throw RecordError{r.Path("Names"), "must hold one name for each of the 5 languages"};
    for (const std::string& n : names)
        if (n.empty())
            throw RecordError{r.Path("Names"), "must not hold an empty name"};
    return names;
}

std::string FlagName(const RecordReader& r) {
    std::string flag = r.Text("Flag");
    // A bare file name: it is joined to the flag folder.
    if (flag.empty() || flag.find_first_of("/\\.") != std::string::npos)
        throw RecordError{r.Path("Flag"), "must be a flag file name without folder or '.png'"};
    return flag;
}
}  // namespace

CountryTable CountryTable::Parse(const nlohmann::json& root) {
    RecordReader file(root, "", {"user", "countries"});
    CountryTable table;
    if (!root.contains("user"))
        throw RecordError{"user", "missing"};
    // The player's record has no CountryCode here; the field stays empty in table.user.
    RecordReader user(root.at("user"), "user", {"Name", "Names", "Flag", "BaseScoreRange"});
    table.user.Name = user.Text("Name");
    table.user.Names = Names(user);
    table.user.Flag = FlagName(user);
    table.user.BaseScoreRange = Range(user);

    const nlohmann::json& list = file.Array("countries");
    std::set<std::string> codes;
    for (size_t i = 0; i < list.size(); ++i) {
        RecordReader r(list[i], RecordReader::Index("countries", i),
                       {"Name", "Names", "CountryCode", "Flag", "BaseScoreRange"});
        CountryData c;
        c.Name = r.Text("Name");
        c.Names = Names(r);
        c.CountryCode = r.Text("CountryCode");
        if (c.CountryCode.empty())
            throw RecordError{r.Path("CountryCode"), "must not be empty"};
        // insert reports false in second when the code is already in the set, so the error names
        // the later of the two rows.
        if (!codes.insert(c.CountryCode).second)
            throw RecordError{r.Path("CountryCode"), "'" + c.CountryCode + "' is listed twice"};
        c.Flag = FlagName(r);
        c.BaseScoreRange = Range(r);
        table.countries.push_back(std::move(c));
    }
    return table;
}

// An id outside the list, such as -1 or 5, gets Name, and so does every id when Names is empty.
// The reference points into this record and must not outlive it.
const std::string& CountryData::DisplayName(int languageId) const {
    if (languageId >= 0 && languageId < static_cast<int>(Names.size()))
        return Names[languageId];
    return Name;
}

std::optional<CountryTable> CountryTable::Load() {
    return RecordFile::LoadRecords(RESOURCE, &Parse);
}
