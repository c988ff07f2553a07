#pragma once
// The ranking's countries, as authored in content/data/countries.json: the listed countries
// and the player's default record (shown when the device language names no listed country).
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

struct CountryData {
    // Flag image name: a file of the system's ISO flag set without ".png" ("br", "gr").
    std::string Flag;
    std::string Name;
    // The name in each interface language (by language id); empty when not authored, and then
    // Name stands for every language.
    std::vector<std::string> Names;
    // The code the language table gives and the saved score is named after ("Score_BZ").
    // Not always the flag's ISO code: Portuguese speakers count for "BZ", shown with Brazil's.
    std::string CountryCode;
    glm::ivec2 BaseScoreRange{0, 0};  // starting score range, in thousands, [x, y)
    int Score = 0;

    // The name to show in a language: its own when authored, else Name.
    const std::string& DisplayName(int languageId) const;
};

struct CountryTable {
    static inline const char* RESOURCE = "data/countries";

    CountryData user;  // the player's default Flag, Name and BaseScoreRange
    std::vector<CountryData> countries;

    // Empty (and one error line naming the file, the field and the problem) when the file is
    // missing or wrong.
    static std::optional<CountryTable> Load();
    // Throws RecordError. Codes must be unique (two rows would share one saved score) and
    // ranges must have x < y.
    static CountryTable Parse(const nlohmann::json& root);
};
