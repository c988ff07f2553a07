// A disk that fills up under a running game: every change it refuses is kept and tried again,
// the one line names the first, and if the room never comes the close names every change that
// was not saved (the level's advance too, not only the coins). And a kill in the middle of a
// batch of writes: the next launch finds all of them or none.
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "support/kill_points.h"
#include "support/store_file_layer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class StoreWriteFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("tollberry-full-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
        listener_ = Log::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error)
                errors_.push_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        fs::remove_all(dir_);
    }

    bool full_ = false;
    StoreFileLayer layer_{[this] { return full_ ? SQLITE_FULL : SQLITE_OK; }};
    fs::path dir_, file_;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

TEST_F(StoreWriteFailureTest, ChangesRefusedByAFullDiskAreSavedOnceThereIsRoom) {
    auto store = PreferenceStore::Open(file_);
    store->SetInt("Coin", 5);
    full_ = true;
    store->SetInt("Coin", 105);
    {
        PreferenceStore::Batch batch(*store);
        store->SetInt("CurrentLevel", 8);
        store->SetInt("RewardBoxCount", 1);
    }
    store->DeleteKey("Gone");
    ASSERT_EQ(errors_.size(), 1u);
    for (const char* part : {"\"Coin\"", "full", "kept and tried again"})
        EXPECT_NE(errors_[0].find(part), std::string::npos) << errors_[0];
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("CurrentLevel"), 8);

    full_ = false;
    store->SetInt("ticket", 3);
    EXPECT_FALSE(store->HasUnsavedChanges());
    auto other = PreferenceStore::Open(file_);
    EXPECT_EQ(other->GetInt("Coin"), 105);
    EXPECT_EQ(other->GetInt("CurrentLevel"), 8);
    EXPECT_EQ(other->GetInt("RewardBoxCount"), 1);
    EXPECT_EQ(other->GetInt("ticket"), 3);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(StoreWriteFailureTest, TheCloseNamesEveryChangeAFullDiskNeverTook) {
    auto store = PreferenceStore::Open(file_);
    full_ = true;
    store->SetInt("Coin", 105);
    store->SetInt("CurrentLevel", 8);
    store->SetInt("PendingLevelCoins", 100);
    store.reset();
    ASSERT_EQ(errors_.size(), 2u);
    const std::string& last = errors_[1];
    for (const char* part : {"3 change(s) of this run were not saved", "\"Coin\"",
                             "\"CurrentLevel\"", "\"PendingLevelCoins\"", "full"})
        EXPECT_NE(last.find(part), std::string::npos) << last;
    full_ = false;
}

TEST(StoreBatchTest, AKillAtAnyWriteOfABatchLeavesAllOfItOrNone) {
    const fs::path dir =
        fs::temp_directory_path() / ("tollberry-batch-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    {
        KillPoints kills(dir / "data", dir / "kills");
        {
            auto store = PreferenceStore::Open(dir / "data" / "prefs.db");
            store->SetInt("CurrentLevel", 7);
            kills.Arm(true);
            {
                PreferenceStore::Batch batch(*store);
                store->SetInt("CurrentLevel", 8);
                store->SetInt("PendingLevelCoins", 100);
                store->SetString("Note", std::string(3000, 'x'));  // more than a page
                store->DeleteKey("Gone");
            }
            kills.Arm(false);
            kills.TakeCopy();  // just after the commit
        }
        ASSERT_GE(kills.Copies().size(), 3u);
        const std::vector<fs::path> copies = kills.Copies();
        for (size_t i = 0; i < copies.size(); ++i) {
            SCOPED_TRACE(i);
            auto store = PreferenceStore::Open(copies[i] / "prefs.db");
            // Every write of the commit comes before it is whole; the last copy is after it.
            const bool after = i + 1 == copies.size();
            EXPECT_EQ(store->GetInt("CurrentLevel"), after ? 8 : 7);
            EXPECT_EQ(store->HasKey("PendingLevelCoins"), after);
            EXPECT_EQ(store->HasKey("Note"), after);
        }
        auto last = PreferenceStore::Open(dir / "data" / "prefs.db");
        EXPECT_EQ(last->GetInt("CurrentLevel"), 8);
        EXPECT_EQ(last->GetInt("PendingLevelCoins"), 100);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
