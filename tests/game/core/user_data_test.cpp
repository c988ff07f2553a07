/*
 * Checks that the player's saved values go straight to the current preference store, under fixed
 * keys and with fixed defaults. Two tables pair each key with its getter and setter, and the tests
 * loop over them, writing through one side and reading through the other. Further tests cover the
 * repair of bad saved values, the events sent on currency and theme writes, and an addition that
 * stops at the ends of the int range. The store and the event lists are global, so the fixture
 * replaces or clears them around each test.
 */
#include "game/core/user_data.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/event_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::PreferenceStore;

namespace {

// Gives each test an empty in-memory store and no event listeners, so that neither saved values
// nor handlers carry over from the test before.
class UserDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
    }
    void TearDown() override {
        // The handlers added by the tests capture local variables by reference, so they must be
        // gone before another test raises the same event.
        EventManager::ClearAllForTests();
        PreferenceStore::SetCurrent(nullptr);
    }
    // Looks the store up on each call instead of keeping a reference, so it follows a SetCurrent
    // made in the middle of a test.
    static PreferenceStore& Store() { return PreferenceStore::Current(); }
    engine::World world;
};

// One row per saved number. `freshValue` is what the getter must return when the key has never
// been written.
struct IntProperty {
    const char* key;
    int (*get)();
    void (*set)(int);
    int freshValue;
    // Rows that leave this out accept the whole positive int range; the language id stops at 4.
    int largest = 2147483647;  // the largest value the property holds
};

// A new int property added here is covered by the default, round-trip and repair tests. The repair
// test also derives the lowest legal value from the key and `freshValue`, so check that rule when
// adding a row.
const std::vector<IntProperty> intProperties = {
    {"CurrentLevel", &UserData::CurrentLevel, &UserData::SetCurrentLevel, 1},
    {"CountLevel", &UserData::CountLevel, &UserData::SetCountLevel, 1},
    {"PlayCount", &UserData::PlayCount, &UserData::SetPlayCount, 0},
    {"CurrentTheme", &UserData::CurrentTheme, &UserData::SetCurrentTheme, 0},
    {"SessionCount", &UserData::SessionCount, &UserData::SetSessionCount, 0},
    {"LastLevel", &UserData::LastLevel, &UserData::SetLastLevel, 1},
    {"Coin", &UserData::Coin, &UserData::SetCoin, 0},
    {"ticket", &UserData::Ticket, &UserData::SetTicket, 50},
    {"RewardBoxCount", &UserData::RewardBoxCount, &UserData::SetRewardBoxCount, 0},
    {"LastLevelReceiveReward", &UserData::LastLevelReceiveReward,
     &UserData::SetLastLevelReceiveReward, 2},
    {"spin_count", &UserData::LevelSpin, &UserData::SetLevelSpin, 6},
    // The daily-reward keys cross over: the claim index lives under "DailyRewardCount".
    {"DailyRewardCount", &UserData::IndexDailyRerward, &UserData::SetIndexDailyRerward, 0},
    {"languageId", &UserData::LanguageId, &UserData::SetLanguageId, 1, 4},
    {"checkLanguage", &UserData::CurrentLanguage, &UserData::SetCurrentLanguage, 0},
    {"WinCount", &UserData::WinCount, &UserData::SetWinCount, 0},
    {"LastRateLevel", &UserData::LastRateLevel, &UserData::SetLastRateLevel, 0},
};

struct BoolProperty {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

const std::vector<BoolProperty> boolProperties = {
    {"IsSound", &UserData::IsSound, &UserData::SetIsSound},
    {"IsMusic", &UserData::IsMusic, &UserData::SetIsMusic},
    {"IsVibrate", &UserData::IsVibrate, &UserData::SetIsVibrate},
};

}  // namespace

TEST_F(UserDataTest, FreshInstallReadsTheDefaults) {
    for (const IntProperty& p : intProperties)
        EXPECT_EQ(p.get(), p.freshValue) << p.key;
    for (const BoolProperty& p : boolProperties)
        EXPECT_TRUE(p.get()) << p.key;
    EXPECT_EQ(UserData::TimeDailyReward(), "");
    for (int tool = 0; tool < 3; ++tool)
        EXPECT_EQ(UserData::GetToolBoster(tool), 0) << tool;
    EXPECT_EQ(UserData::GetGountryScore("VN"), 0);
    EXPECT_FALSE(UserData::CheckUniqueKey("showRating"));
}

TEST_F(UserDataTest, EveryPropertyReadsAndWritesTheStoreUnderItsKey) {
    int value = 100;
    for (const IntProperty& p : intProperties) {
        // Leaves room for the v + 1 stored below. The language id is the thirteenth row, where
        // `value` is 220, so v becomes 3 and the second write stores 4, its largest.
        const int v = std::min(value, p.largest - 1);
        p.set(v);
        // The fallback of -1 is never written by this test, so a setter that uses another key
        // shows up as -1.
        EXPECT_EQ(Store().GetInt(p.key, -1), v) << p.key;
        Store().SetInt(p.key, v + 1);
        EXPECT_EQ(p.get(), v + 1) << p.key;
        // The step keeps the numbers of uncapped rows apart, so two properties sharing one key
        // would not go unnoticed behind equal values.
        value += 10;
    }
    for (const BoolProperty& p : boolProperties) {
        // False comes first because a fresh flag already reads as true; starting with true could
        // pass without any write.
        p.set(false);
        EXPECT_EQ(Store().GetInt(p.key, -1), 0) << p.key;
        EXPECT_FALSE(p.get()) << p.key;
        p.set(true);
        EXPECT_EQ(Store().GetInt(p.key, -1), 1) << p.key;
    }
    UserData::SetTimeDailyReward("2024-05-01T08:30:00");
    EXPECT_EQ(Store().GetString("DailyCountReward"), "2024-05-01T08:30:00");
    EXPECT_EQ(UserData::TimeDailyReward(), "2024-05-01T08:30:00");
}

TEST_F(UserDataTest, NothingIsCachedAcrossAChangeOfStore) {
    UserData::SetCoin(300);
    // The 300 coins stay in the replaced store, so a getter that remembered its last value would
    // return 300 here instead of the default 0.
    PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
    EXPECT_EQ(UserData::Coin(), 0);
}

TEST_F(UserDataTest, OnlyAStoredOneReadsAsTrue) {
    const struct {
        int stored;
        // The test for true is equality with 1, not "non-zero": 2 and -1 both read as false.
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto c : cases) {
        for (const BoolProperty& p : boolProperties) {
            Store().SetInt(p.key, c.stored);
            EXPECT_EQ(p.get(), c.expected) << p.key << " stored " << c.stored;
        }
        Store().SetInt("First_shop", c.stored);
        EXPECT_EQ(UserData::CheckUniqueKey("First_shop"), c.expected) << c.stored;
    }
}

TEST_F(UserDataTest, BoosterStocksAreKeyedByIndexAndNeverNegative) {
    // The clamp happens on writing: the store itself holds 0, and the -1 fallback shows that the
    // key was really written.
    UserData::SetToolBoster(1, -3);
    EXPECT_EQ(Store().GetInt("ToolBooster_1", -1), 0);
    EXPECT_EQ(UserData::GetToolBoster(1), 0);

    // The overload taking the enum must reach the same keys as the plain index: VIP_SLOT writes
    // "ToolBooster_2", and SHUFFLE reads back what index 0 stored.
    UserData::SetToolBoster(Configs::TYPE_TOOL::VIP_SLOT, 4);
    UserData::SetToolBoster(0, 2);
    EXPECT_EQ(Store().GetInt("ToolBooster_2"), 4);
    EXPECT_EQ(Store().GetInt("ToolBooster_0"), 2);
    EXPECT_EQ(UserData::GetToolBoster(Configs::TYPE_TOOL::SHUFFLE), 2);
}

TEST_F(UserDataTest, CountryScoresAndOneShotFlagsUseTheirKeys) {
    UserData::SetCountryScore("VN", 1234);
    EXPECT_EQ(Store().GetInt("Score_VN"), 1234);
    EXPECT_EQ(UserData::GetGountryScore("VN"), 1234);
    EXPECT_EQ(UserData::GetGountryScore("US"), 0);

    UserData::SetUniqueKey("showRating");
    EXPECT_EQ(Store().GetInt("showRating"), 1);
    EXPECT_TRUE(UserData::CheckUniqueKey("showRating"));
}

TEST_F(UserDataTest, CurrencyWritesAnnounceEvenWhenUnchangedAfterTheValueIsStored) {
    std::vector<int> coinsSeen;
    // The handler reads the balance back through the getter, so an event raised before the value
    // was stored would record the old amount.
    EventManager::OnCoinChanged.Add(this, 0, [&] { coinsSeen.push_back(UserData::Coin()); });

    UserData::SetCoin(25);
    UserData::SetCoin(25);
    // Writing tickets raises the coin event too, which is where the third 25 comes from; the coins
    // themselves do not change.
    UserData::SetTicket(UserData::Ticket());
    EXPECT_EQ(coinsSeen, (std::vector<int>{25, 25, 25}));
}

TEST_F(UserDataTest, ThemeWriteAnnouncesTheNewTheme) {
    std::vector<int> themesSeen;
    EventManager::OnUpdateTheme.Add(this, 0,
                                    [&] { themesSeen.push_back(UserData::CurrentTheme()); });
    UserData::SetCurrentTheme(2);
    UserData::SetCurrentTheme(2);
    EXPECT_EQ(themesSeen, (std::vector<int>{2, 2}));
}

TEST_F(UserDataTest, ASavedValueOutsideItsRangeIsRepairedOnceWithOneLine) {
    std::vector<std::string> warnings;
    const int listener =
        engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warn)
                warnings.push_back(line);
        });
    // Levels start at 1, every count and stock at 0.
    for (const IntProperty& p : intProperties) {
        // Gives 1 for CurrentLevel, CountLevel and LastLevel. LastLevelReceiveReward has the word
        // in its key but starts at 2, and languageId starts at 1 without the word, so both get 0.
        const int min =
            p.freshValue == 1 && std::string(p.key).find("Level") != std::string::npos ? 1 : 0;
        // Tries the nearest illegal value and the smallest int. The latter is written as a
        // subtraction because 2147483648 does not fit in an int before the minus sign applies.
        for (int stored : {min - 1, -2147483647 - 1}) {
            warnings.clear();
            // Writes to the store directly, since a setter might correct the value before the
            // getter sees it.
            Store().SetInt(p.key, stored);
            EXPECT_EQ(p.get(), min) << p.key << " " << stored;
            ASSERT_EQ(warnings.size(), 1u) << p.key;
            EXPECT_NE(warnings[0].find(p.key), std::string::npos) << warnings[0];
            // The getter also writes the repaired value back, which is why the second read below
            // finds a legal number and adds no warning.
            EXPECT_EQ(Store().GetInt(p.key), min) << p.key;
            EXPECT_EQ(p.get(), min) << p.key;
            EXPECT_EQ(warnings.size(), 1u) << "repaired once: " << p.key;
        }
    }
    Store().SetInt("ToolBooster_1", -4);
    EXPECT_EQ(UserData::GetToolBoster(1), 0);
    Store().SetInt("Score_VN", -4);
    EXPECT_EQ(UserData::GetGountryScore("VN"), 0);
    // The listener holds a reference to the local `warnings`, so it is removed before that vector
    // goes out of scope.
    engine::Log::RemoveListener(listener);
}

TEST(UserDataSaturatingAddTest, HoldsAtTheEndsOfTheRange) {
    const int max = 2147483647, min = -max - 1;
    // Sums past an end stop there: max - 3 plus 10 would overshoot by 7 and gives max. Sums within
    // the range stay exact, even from the extremes: min plus max is -1.
    const struct {
        int value, delta, sum;
    } cases[] = {{1, 1, 2},      {max, 1, max},      {max - 3, 10, max}, {max, max, max},
                 {min, -1, min}, {min + 1, -5, min}, {max, -1, max - 1}, {min, max, -1},
                 {-5, 3, -2},    {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UserData::SaturatingAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
}
