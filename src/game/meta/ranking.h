#pragma once
// The country ranking's simulated scores. Every country starts from a random base drawn once
// and saved; from the second launch on, each build of the board adds a random amount to every
// country, more to the player's own (found from the device language), so the player climbs.
#include "engine/core/random.h"
#include "game/meta/country_data.h"

#include <string>
#include <vector>

class Ranking {
  public:
    // Increases per build, in thousands, [low, high).
    static constexpr int BOT_INCREASE_LOW = 10, BOT_INCREASE_HIGH = 30;
    static constexpr int USER_INCREASE_LOW = 30, USER_INCREASE_HIGH = 40;
    static constexpr int SCORE_MULTY = 1000;
    static constexpr int MEDALS = 3;

    struct Board {
        // The player's record: its code from the language; its flag and name those of the
        // listed country with that code, else the authored defaults.
        CountryData user;
        std::vector<CountryData> countries;  // highest score first
        int userRank = -1;                   // 0-based place in countries; -1 when not listed
    };

    // The language table's code for a device language; "NONE" when it is not in the table.
    static std::string ToCountryCode(const std::string& systemLanguage);

    // Draws, grows and saves every score, then sorts the board. sessionCount is the number of
    // launches so far (growth starts at 2). Draws come in a fixed order (the player, then the
    // list) so a seed repeats a board.
    static Board LoadCountryData(const CountryTable& table, const std::string& systemLanguage,
                                 int sessionCount, engine::Random& random);

    // Which medal a row shows (0..2), or -1 from the fourth row on, which shows its number.
    static int MedalIndex(int rank) { return rank >= 0 && rank < MEDALS ? rank : -1; }
    // The number a row shows: rank + 1.
    static std::string RankText(int rank) { return std::to_string(rank + 1); }
};
