#pragma once
// The player's saved state. Every value lives in the preference store only: each read asks the
// store and each write goes straight to it, so what one scene writes every other sees at once.
// Booleans are saved as 1 and 0 and read as true only for exactly 1.
//
// A scene may hold a UserData object, but everything here is static and needs no instance.
//
// Every number read is in the range the game can start from: levels from 1, counts and stocks
// from 0. A saved value outside it is repaired in the store when first read, with one log line.
// Counts grow with SaturatingAdd, so one at the top of the range stays there instead of
// wrapping round to a negative number.
#include "game/core/configs.h"
#include "game/core/singleton.h"

#include <string>

class UserData : public Singleton<UserData> {
  public:
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    // Distinct levels started.
    static int CountLevel();
    static void SetCountLevel(int value);
    // Wins since the theme last changed.
    static int PlayCount();
    static void SetPlayCount(int value);
    // Announces UPDATE_THEME after every write.
    static int CurrentTheme();
    static void SetCurrentTheme(int value);
    static int SessionCount();
    static void SetSessionCount(int value);
    static int LastLevel();
    static void SetLastLevel(int value);
    // Coins and tickets announce COIN_CHANGED after every write, changed or not.
    static int Coin();
    static void SetCoin(int value);
    static int Ticket();
    static void SetTicket(int value);
    static int RewardBoxCount();
    static void SetRewardBoxCount(int value);
    static int LastLevelReceiveReward();
    static void SetLastLevelReceiveReward(int value);
    // The level at which the lucky wheel can next be spun.
    static int LevelSpin();
    static void SetLevelSpin(int value);
    static int IndexDailyRerward();
    static void SetIndexDailyRerward(int value);
    // When the last daily reward was claimed, as text.
    static std::string TimeDailyReward();
    static void SetTimeDailyReward(const std::string& value);
    static int LanguageId();
    static void SetLanguageId(int value);
    // 0 until the first-run language choice has been made, then 1.
    static int CurrentLanguage();
    static void SetCurrentLanguage(int value);
    static bool IsSound();
    static void SetIsSound(bool value);
    static bool IsMusic();
    static void SetIsMusic(bool value);
    static bool IsVibrate();
    static void SetIsVibrate(bool value);
    // Off until the player turns it on.
    static bool IsColorSymbols();
    static void SetIsColorSymbols(bool value);
    static int WinCount();
    static void SetWinCount(int value);
    static int LastRateLevel();
    static void SetLastRateLevel(int value);

    // Booster stocks, by booster index; a negative stock is saved as 0.
    static int GetToolBoster(int index);
    static int GetToolBoster(Configs::TYPE_TOOL tool) {
        return GetToolBoster(static_cast<int>(tool));
    }
    static void SetToolBoster(int index, int value);
    static void SetToolBoster(Configs::TYPE_TOOL tool, int value) {
        SetToolBoster(static_cast<int>(tool), value);
    }

    // Ranking score of a country, by its two-letter code.
    static int GetGountryScore(const std::string& countryCode);
    static void SetCountryScore(const std::string& countryCode, int value);

    // value + delta, held at the ends of the int range instead of overflowing.
    static int SaturatingAdd(int value, int delta);

    // One-shot flags saved under the flag's own name.
    static bool CheckUniqueKey(const std::string& eventName);
    static void SetUniqueKey(const std::string& eventName);
};
