#include "game/meta/ranking.h"

#include "game/core/configs.h"
#include "game/core/user_data.h"

#include <algorithm>

namespace {
int Draw(engine::Random& random, int low, int high) {
    return random.Range(low * Ranking::SCORE_MULTY, high * Ranking::SCORE_MULTY);
}

// The saved score of a code, drawn from its base range when none is saved yet, grown when the
// board is built after the first launch, and saved again.
int GrownScore(const std::string& code, glm::ivec2 base, bool grow, int increaseLow,
               int increaseHigh, engine::Random& random) {
    int score = UserData::GetGountryScore(code);
    if (score == 0)
        score = Draw(random, base.x, base.y);
    if (grow)
        score = UserData::SaturatingAdd(score, Draw(random, increaseLow, increaseHigh));
    UserData::SetCountryScore(code, score);
    return score;
}
}  // namespace

std::string Ranking::ToCountryCode(const std::string& systemLanguage) {
    return Configs::CountryCodeOf(systemLanguage);
}

Ranking::Board Ranking::LoadCountryData(const CountryTable& table,
                                        const std::string& systemLanguage, int sessionCount,
                                        engine::Random& random) {
    Board board;
    board.user = table.user;
    board.user.CountryCode = ToCountryCode(systemLanguage);
    const bool grow = sessionCount >= 2;
    board.user.Score = GrownScore(board.user.CountryCode, board.user.BaseScoreRange, grow,
                                  USER_INCREASE_LOW, USER_INCREASE_HIGH, random);

    board.countries = table.countries;
    for (CountryData& c : board.countries) {
        if (c.CountryCode == board.user.CountryCode) {
            board.user.Flag = c.Flag;
            board.user.Name = c.Name;
            board.user.Names = c.Names;
            c.Score = board.user.Score;
        } else {
            c.Score = GrownScore(c.CountryCode, c.BaseScoreRange, grow, BOT_INCREASE_LOW,
                                 BOT_INCREASE_HIGH, random);
        }
    }
    // Stable, so equal scores keep the list's order and a seed repeats the board exactly.
    std::stable_sort(board.countries.begin(), board.countries.end(),
                     [](const CountryData& a, const CountryData& b) { return a.Score > b.Score; });
    for (size_t r = 0; r < board.countries.size(); ++r)
        if (board.countries[r].CountryCode == board.user.CountryCode)
            board.userRank = static_cast<int>(r);
    return board;
}
