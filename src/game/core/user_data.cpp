/*
 * Gives the player's saved state typed reads and writes on the current preference store. Numeric
 * reads pass through ReadInt or ReadChoice, which hand a value outside its range to Repair; that
 * writes the replacement back, so the next read finds it valid. Setters pass numbers on unchecked,
 * apart from tool stocks, so a bad one is corrected at its next read. The theme, coin and ticket
 * setters store first and emit their event afterwards, so a listener that reads back gets the new
 * value.
 */
#include "game/core/user_data.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/resource/log_text.h"
#include "game/core/event_manager.h"
#include "game/core/utils.h"

#include <algorithm>
#include <limits>

namespace {
engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

constexpr int kMax = std::numeric_limits<int>::max();

// A saved number brought into the range the game can start from. A value outside it (a file
// edited by hand, a count that overflowed in an older build) would otherwise stay wrong for
// good, "Level 0 did not start" on every launch; it is put right in the store once, with one
// line saying so.
int Repair(const std::string& key, int value, int min, int max, int repaired) {
    engine::Log::Warn("Saved {} was {}, outside {} to {}; repaired to {}", engine::Quoted(key),
                      value, min, max, repaired);
    // Goes straight to the store rather than through a public setter, so repairing a coin or
    // ticket count emits no COIN_CHANGED.
    Store().SetInt(key, repaired);
    return repaired;
}
// def stands in for a key the store does not hold and passes the same range check. With min 1, a
// saved 0 or -4 is clamped to 1; with min 0, a saved -7 becomes 0.
int ReadInt(const std::string& key, int def, int min = 0, int max = kMax) {
    const int value = Store().GetInt(key, def);
    if (value >= min && value <= max)
        return value;
    return Repair(key, value, min, max, std::clamp(value, min, max));
}
// A saved choice among the options first..last. An unknown one is no nearer the last option
// than the first, so it goes back to fallback rather than to the nearest end.
int ReadChoice(const std::string& key, int def, int first, int last, int fallback) {
    const int value = Store().GetInt(key, def);
    if (value >= first && value <= last)
        return value;
    return Repair(key, value, first, last, fallback);
}
void WriteInt(const std::string& key, int value) { Store().SetInt(key, value); }
// The default takes the same int round trip as a saved flag. A stored 2 reads as false even when
// def is true, and it stays in the store unrepaired.
bool ReadBool(const std::string& key, bool def) {
    return Utils::IntToBool(Store().GetInt(key, Utils::BoolToInt(def)));
}
void WriteBool(const std::string& key, bool value) { Store().SetInt(key, Utils::BoolToInt(value)); }
}  // namespace

// The first 1 is the level of a save without the key, the second the lowest level accepted.
int UserData::CurrentLevel() { return ReadInt(Configs::CURRENT_LEVEL, 1, 1); }
void UserData::SetCurrentLevel(int value) { WriteInt(Configs::CURRENT_LEVEL, value); }

int UserData::CountLevel() { return ReadInt(Configs::COUNT_LEVEL, 1, 1); }
void UserData::SetCountLevel(int value) { WriteInt(Configs::COUNT_LEVEL, value); }

int UserData::PlayCount() { return ReadInt(Configs::PLAY_COUNT, 0); }
void UserData::SetPlayCount(int value) { WriteInt(Configs::PLAY_COUNT, value); }

int UserData::CurrentTheme() { return ReadInt(Configs::CURRENT_THEME, 0); }
void UserData::SetCurrentTheme(int value) {
    WriteInt(Configs::CURRENT_THEME, value);
    EventManager::EmitEvent(EVENT_TYPE::UPDATE_THEME);
}

int UserData::SessionCount() { return ReadInt(Configs::SESSION_COUNT, 0); }
void UserData::SetSessionCount(int value) { WriteInt(Configs::SESSION_COUNT, value); }

int UserData::LastLevel() { return ReadInt(Configs::LAST_LEVEL, 1, 1); }
void UserData::SetLastLevel(int value) { WriteInt(Configs::LAST_LEVEL, value); }

int UserData::Coin() { return ReadInt(Configs::COIN, 0); }
void UserData::SetCoin(int value) {
    WriteInt(Configs::COIN, value);
    EventManager::EmitEvent(EVENT_TYPE::COIN_CHANGED);
}

int UserData::Ticket() { return ReadInt(Configs::TICKET, 50); }
void UserData::SetTicket(int value) {
    WriteInt(Configs::TICKET, value);
    // Tickets share the coin event, which carries no amount here, so a listener has to read both
    // balances to know what changed.
    EventManager::EmitEvent(EVENT_TYPE::COIN_CHANGED);
}

int UserData::RewardBoxCount() { return ReadInt(Configs::REWARD_BOX_COUINT, 0); }
void UserData::SetRewardBoxCount(int value) { WriteInt(Configs::REWARD_BOX_COUINT, value); }

// Passed to RewardBoxData::SetDefaultData, the default 2 gives the window 3 to 7, the same as that
// struct's initial range.
int UserData::LastLevelReceiveReward() { return ReadInt(Configs::LAST_LEVEL_RECEIVE_REWARD, 2); }
void UserData::SetLastLevelReceiveReward(int value) {
    WriteInt(Configs::LAST_LEVEL_RECEIVE_REWARD, value);
}

int UserData::LevelSpin() { return ReadInt(Configs::SPIN_COUNT, 6); }
void UserData::SetLevelSpin(int value) { WriteInt(Configs::SPIN_COUNT, value); }

int UserData::IndexDailyRerward() { return ReadInt(Configs::DAILY_REWARD_COUNT, 0); }
void UserData::SetIndexDailyRerward(int value) { WriteInt(Configs::DAILY_REWARD_COUNT, value); }

std::string UserData::TimeDailyReward() {
    return Store().GetString(Configs::TIME_DAILY_REWARD, "");
}
void UserData::SetTimeDailyReward(const std::string& value) {
    Store().SetString(Configs::TIME_DAILY_REWARD, value);
}

// Every reader (the texts, the settings row, the picker's tick) sees the same language: an id
// no language has is put right in the store, to English, the language of the unknown ones.
int UserData::LanguageId() {
    using C = Configs::TYPE_COUNTRY;
    // The 1 serves a save with no language yet; the last argument serves a saved id outside the
    // range. The check relies on the ids running without gaps from ENGLISH to BRAZIL: one added
    // after BRAZIL would be reset to English until the upper bound moves.
    return ReadChoice(Configs::LANGUAGE_ID, 1, static_cast<int>(C::ENGLISH),
                      static_cast<int>(C::BRAZIL), static_cast<int>(C::ENGLISH));
}
void UserData::SetLanguageId(int value) { WriteInt(Configs::LANGUAGE_ID, value); }

int UserData::CurrentLanguage() { return ReadInt(Configs::CHECK_LANGUAGE, 0); }
void UserData::SetCurrentLanguage(int value) { WriteInt(Configs::CHECK_LANGUAGE, value); }

bool UserData::IsSound() { return ReadBool(Configs::IS_SOUND, true); }
void UserData::SetIsSound(bool value) { WriteBool(Configs::IS_SOUND, value); }

bool UserData::IsMusic() { return ReadBool(Configs::IS_MUSIC, true); }
void UserData::SetIsMusic(bool value) { WriteBool(Configs::IS_MUSIC, value); }

bool UserData::IsVibrate() { return ReadBool(Configs::IS_VIBRATE, true); }
void UserData::SetIsVibrate(bool value) { WriteBool(Configs::IS_VIBRATE, value); }

bool UserData::IsColorSymbols() { return ReadBool(Configs::IS_COLOR_SYMBOLS, false); }
void UserData::SetIsColorSymbols(bool value) { WriteBool(Configs::IS_COLOR_SYMBOLS, value); }

int UserData::WinCount() { return ReadInt(Configs::WIN_COUNT, 0); }
void UserData::SetWinCount(int value) { WriteInt(Configs::WIN_COUNT, value); }

int UserData::LastRateLevel() { return ReadInt(Configs::LAST_RATE_LEVEL, 0); }
void UserData::SetLastRateLevel(int value) { WriteInt(Configs::LAST_RATE_LEVEL, value); }

namespace {
// Index 2 is kept under "ToolBooster_2". The prefix is part of the save format, so changing it
// would leave existing stocks unread.
std::string ToolKey(int index) { return "ToolBooster_" + std::to_string(index); }
std::string ScoreKey(const std::string& countryCode) { return "Score_" + countryCode; }
}  // namespace

int UserData::GetToolBoster(int index) { return ReadInt(ToolKey(index), 0); }
void UserData::SetToolBoster(int index, int value) {
    // Held at 0 on the way in, so spending more than the stock does not leave a negative number
    // for the next read to log and repair.
    WriteInt(ToolKey(index), value < 0 ? 0 : value);
}

int UserData::GetGountryScore(const std::string& countryCode) {
    return ReadInt(ScoreKey(countryCode), 0);
}
void UserData::SetCountryScore(const std::string& countryCode, int value) {
    WriteInt(ScoreKey(countryCode), value);
}

// The name is used as the key with no prefix, so it must differ from the other keys in the same
// store.
bool UserData::CheckUniqueKey(const std::string& eventName) { return ReadBool(eventName, false); }
void UserData::SetUniqueKey(const std::string& eventName) { WriteInt(eventName, 1); }

int UserData::SaturatingAdd(int value, int delta) {
    int sum = 0;
    // The builtin returns true when the exact sum does not fit in an int. That can happen only
    // when both operands have the same sign, so the sign of delta tells which end was passed:
    // 2147483647 + 5 stays 2147483647, while 10 + -3 fits and gives 7.
    if (__builtin_add_overflow(value, delta, &sum))
        return delta > 0 ? kMax : std::numeric_limits<int>::min();
    return sum;
}
