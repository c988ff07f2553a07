#pragma once
// The game's compiled-in constants, enumerations and the names of its saved values.
#include <glm/glm.hpp>

#include <map>
#include <string>

class Configs {
  public:
    static constexpr int START_LEVEL = 1;
    static constexpr int TOTAL_LEVEL = 20;
    // Past the last layout, levels cycle through layouts LOOP_START + 1 .. TOTAL_LEVEL.
    static constexpr int LOOP_START = 5;
    static constexpr float BOARDING_INTERVAL = 0.075f;
    static constexpr int TOTAL_COLOR = 10;
    static constexpr int ENABLE_TOOL_LEVEL = 2;
    static inline const std::string LAYER_DEFAULT = "Default";
    static inline const std::string LAYER_VEHICLE = "Vehicle";
    static inline const std::string LAYER_HIGHLIGHT = "Highlight";

    // Seat grid inside a vehicle: odd seats at +x, even at -x, rows back along -z.
    static inline const glm::vec3 SEAT_SPACE{0.15f, 0.0f, -0.5f};
    // World offset from a vehicle to the point a boarding passenger passes on its way in.
    static inline const glm::vec3 BOARD_TEMP_POS{0.0f, 0.0f, 2.0f};
    // Heading of a vehicle parked at a boarding slot (Euler degrees).
    static inline const glm::vec3 DEF_BOARD_ANGLE{0.0f, -30.0f, 0.0f};

    enum class STATUS_POS_WAIT : int { EMPTY = 0, CONTAIN = 1 };
    enum class TYPE_COUNTRY : int { ENGLISH = 0, VIETNAM = 1, RUSIA = 2, SPANISH = 3, BRAZIL = 4 };
    enum class TYPE_REWARD : int { COIN = 0, TICKET = 1, SHUFFLE = 2, SORT = 3, VIP_SLOT = 4 };
    enum class TYPE_TOOL : int { SHUFFLE = 0, SORT = 1, VIP_SLOT = 2 };
    enum class SOUND_INDEX : int {
        BUTTON_UI = 0,
        CAR_IMPACT = 1,
        CHEST_OPEN = 2,
        FULL_ITEM = 3,
        FAIL_LEVEL = 4,
        FILL_BOT = 5,
        PROGRESS_FILL = 6,
        REWARD_HIDE = 7,
        SPAWN_CAR = 8,
        WIN_LEVEL = 9,
        TOOL_HOLE = 10,
        TOOL_SHUFFLE = 11,
        UPDATE_COIN = 12,
        WIN_LUCKY = 13,
        LOOP_SPIN = 14,
        VEHICLE_MOVE = 15,
        HORN = 16
    };
    enum class SCENE_INDEX : int { LOAD = 0, HOME = 1, GAMEPLAY = 2 };
    enum class BOOLEAN : int { FALSE = 0, TRUE = 1 };
    // COLOR_SYMBOLS: a symbol per colour on cars and passengers, for players who cannot tell
    // some of the colours apart.
    enum class SETTING_BUTTON : int { MUSIC = 0, SOUND = 1, VIBRATE = 2, COLOR_SYMBOLS = 3 };

    // System-language name to the two-letter code the ranking shows; unknown gives "NONE".
    static const std::map<std::string, std::string> COUTRY_CODES;
    static std::string CountryCodeOf(const std::string& systemLanguage);

    // Preference keys.
    static inline const std::string CURRENT_LEVEL = "CurrentLevel";
    static inline const std::string COUNT_LEVEL = "CountLevel";
    static inline const std::string PLAY_COUNT = "PlayCount";
    static inline const std::string SESSION_COUNT = "SessionCount";
    static inline const std::string LAST_LEVEL = "LastLevel";
    static inline const std::string CURRENT_THEME = "CurrentTheme";
    static inline const std::string WIN_COUNT = "WinCount";
    static inline const std::string LAST_RATE_LEVEL = "LastRateLevel";
    static inline const std::string COIN = "Coin";
    static inline const std::string TICKET = "ticket";
    static inline const std::string SPIN_COUNT = "spin_count";
    static inline const std::string IS_SOUND = "IsSound";
    static inline const std::string IS_MUSIC = "IsMusic";
    static inline const std::string IS_VIBRATE = "IsVibrate";
    static inline const std::string IS_COLOR_SYMBOLS = "IsColorSymbols";
    static inline const std::string LAST_LEVEL_RECEIVE_REWARD = "LastLevelReceiveReward";
    static inline const std::string REWARD_BOX_COUINT = "RewardBoxCount";
    // The two daily-reward keys cross over on purpose: saves already use these texts.
    static inline const std::string TIME_DAILY_REWARD = "DailyCountReward";
    static inline const std::string DAILY_REWARD_COUNT = "DailyRewardCount";
    static inline const std::string LANGUAGE_ID = "languageId";
    static inline const std::string CHECK_LANGUAGE = "checkLanguage";
    static inline const std::string CURRENT_BG = "CurrentBackGround";
    static inline const std::string LEVEL_THRESHOLD_COUNT = "LevelThresholdCount";
    static inline const std::string IS_RATED = "IsRated";
    static inline const std::string RATE_BUFFER = "RateBuffer";
    static inline const std::string IS_PLAYED = "IsPlayed";
    static inline const std::string IS_FIST_OPEN = "IsFirstOpen";
};
