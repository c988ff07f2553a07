// A store that is sound but cannot be used right now (no permission, no file descriptors left,
// companions left by another user, another program holding it) is never taken for damage: the
// file stays as it is, the run goes on in memory and says so, and the next normal launch finds
// every value.
#include "engine/prefs/preference_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a store opened in a child process reported: its log lines, whether it is on file and
// the two values the fixture saved, as the child read them.
struct ChildOpen {
    bool ran = false;
    bool persistent = false;
    int level = 0;
    int coin = 0;
    std::vector<std::string> lines;
};

// Opens `file` in a child process after `prepare` has run there. With `unprivileged`, a child
// running as root first gives up root (to the "nobody" user), so file permissions bind it as
// they bind a player: root reads and writes any file whatever its mode.
ChildOpen OpenInChild(const fs::path& file, bool unprivileged,
                      const std::function<void()>& prepare = {}) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        if (prepare)
            prepare();
        std::string report;
        const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info)
                report += line + "\n";
        });
        auto store = PreferenceStore::Open(file);
        Log::RemoveListener(id);
        report = (store->IsPersistent() ? "P " : "M ") +
                 std::to_string(store->GetInt("CurrentLevel")) + " " +
                 std::to_string(store->GetInt("Coin")) + "\n" + report;
        if (write(fds[1], report.data(), report.size()) < 0)
            _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildOpen out;
    out.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty();
    if (!out.ran)
        return out;
    out.persistent = text[0] == 'P';
    std::sscanf(text.c_str() + 1, "%d %d", &out.level, &out.coin);
    size_t start = text.find('\n') + 1;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.lines.push_back(text.substr(start, end - start));
    return out;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class StoreOpenFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("tollberry-open-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Writable by the unprivileged child too, so a wrongful move aside would succeed.
        fs::permissions(dir_, fs::perms::all);
        file_ = dir_ / "prefs.db";
        auto store = PreferenceStore::Open(file_);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("CurrentLevel", 12);
        store->SetInt("Coin", 282);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The player's next normal launch: everything is where it was.
    void ExpectIntactOnANormalLaunch(const std::string& bytes) {
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.db"});
        EXPECT_EQ(ReadBytes(file_), bytes);
        std::vector<std::string> errors;
        const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error)
                errors.push_back(line);
        });
        auto store = PreferenceStore::Open(file_);
        Log::RemoveListener(id);
        EXPECT_TRUE(errors.empty()) << errors[0];
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("CurrentLevel"), 12);
        EXPECT_EQ(store->GetInt("Coin"), 282);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(StoreOpenFailureTest, PermissionDeniedLeavesTheStoreAndItsValuesForTheNextLaunch) {
    const std::string bytes = ReadBytes(file_);
    // Readable and writable by its owner only; the child is not its owner (as root) or has
    // lost the rights (otherwise).
    fs::permissions(
        file_, geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    ChildOpen run = OpenInChild(file_, true);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(run.ran) << "the child could not give up its rights";
    EXPECT_FALSE(run.persistent);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("Permission denied"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("progress will not be saved this run"), std::string::npos)
        << run.lines[0];
    EXPECT_EQ(run.lines[0].find("damaged"), std::string::npos) << run.lines[0];
    ExpectIntactOnANormalLaunch(bytes);
}

TEST_F(StoreOpenFailureTest, NoFileDescriptorsLeftLeavesTheStoreAlone) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks open a pipe to probe memory; with no descriptor left they
    // report false faults. The plain build runs this case.
    GTEST_SKIP() << "needs the plain build: the sanitizer runtime needs file descriptors too";
#endif
    const std::string bytes = ReadBytes(file_);
    ChildOpen run = OpenInChild(file_, false, [] {
        // The limit binds root as well.
        rlimit limit{32, 32};
        setrlimit(RLIMIT_NOFILE, &limit);
        while (dup(0) >= 0) {
        }
    });
    ASSERT_TRUE(run.ran);
    EXPECT_FALSE(run.persistent);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("Too many open files"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("progress will not be saved this run"), std::string::npos)
        << run.lines[0];
    ExpectIntactOnANormalLaunch(bytes);
}

TEST_F(StoreOpenFailureTest, CompanionFilesOfAnotherUserAreNamedOnceAsTheReasonSavesFail) {
    // Left by a run under another user: the store is ours, its -shm and -wal are not.
    fs::permissions(file_, fs::perms::all);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::ofstream(file_.string() + suffix) << "";
        // Only the owner may write (as root the child is not the owner), or nobody may.
        fs::permissions(file_.string() + suffix,
                        geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read | fs::perms::others_read
                                       : fs::perms::owner_read);
    }
    ChildOpen run = OpenInChild(file_, true);
    ASSERT_TRUE(run.ran) << "the child could not give up its rights";
    EXPECT_FALSE(run.persistent);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("prefs.db-wal"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("cannot be written by this user"), std::string::npos)
        << run.lines[0];
    EXPECT_NE(run.lines[0].find("progress will not be saved this run"), std::string::npos)
        << run.lines[0];
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"prefs.db", "prefs.db-shm", "prefs.db-wal"}));
    // The run plays on what the store holds, not on a fresh save.
    EXPECT_EQ(run.level, 12);
    EXPECT_EQ(run.coin, 282);
}

// Gives the store to the unprivileged child's user when the test runs as root, so the child
// is its owner as a player is.
void GiveToChild(const fs::path& file) {
    if (geteuid() == 0 && chown(file.c_str(), 65534, 65534) != 0)
        ADD_FAILURE() << "chown " << file;
}

TEST_F(StoreOpenFailureTest, AReadOnlySaveIsPlayedFromWhatItHoldsAndLeavesNothingBehind) {
    const std::string bytes = ReadBytes(file_);
    GiveToChild(file_);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ChildOpen run = OpenInChild(file_, true);
    ASSERT_TRUE(run.ran) << "the child could not give up its rights";
    EXPECT_FALSE(run.persistent);
    EXPECT_EQ(run.level, 12);
    EXPECT_EQ(run.coin, 282);
    ASSERT_EQ(run.lines.size(), 1u);
    for (const char* part : {"read-only", "its values are read", "progress will not be saved"})
        EXPECT_NE(run.lines[0].find(part), std::string::npos) << run.lines[0];
    // No -wal or -shm at the file's read-only mode, which would stop the next launch.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(ReadBytes(file_), bytes);

    // The player makes it writable again: the next launch saves, and finds every value.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    ChildOpen next = OpenInChild(file_, true);
    ASSERT_TRUE(next.ran);
    EXPECT_TRUE(next.persistent);
    EXPECT_TRUE(next.lines.empty()) << next.lines[0];
    EXPECT_EQ(next.level, 12);
    EXPECT_EQ(next.coin, 282);
}

TEST_F(StoreOpenFailureTest, CompanionsThisUserCannotWriteAreMadeWritableAgain) {
    // What an earlier read-only run left: a -wal and -shm of the player's own, at mode 0444.
    GiveToChild(file_);
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file_.string() + suffix;
        std::ofstream(companion) << "";
        GiveToChild(companion);
        fs::permissions(companion,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    ChildOpen run = OpenInChild(file_, true);
    ASSERT_TRUE(run.ran);
    EXPECT_TRUE(run.persistent);
    EXPECT_EQ(run.level, 12);
    EXPECT_EQ(run.coin, 282);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_NE(run.lines[0].find("made it writable again"), std::string::npos) << run.lines[0];
    EXPECT_EQ(run.lines[0].find("another user"), std::string::npos) << run.lines[0];
}

TEST_F(StoreOpenFailureTest, AWriteThatFindsTheFileBusyIsKeptAndSavedOnceItIsFree) {
    auto store = PreferenceStore::Open(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level != LogLevel::Info)
            lines.push_back(line);
    });
    for (int i = 0; i < 10; ++i)
        store->SetInt("Coin", 300 + i);
    store->SetString("Name", "busy");
    store->DeleteKey("CurrentLevel");
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(store->GetInt("Coin"), 309);  // the run reads its own writes meanwhile
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("busy"), std::string::npos) << lines[0];

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->SetInt("Ticket", 7);
    EXPECT_FALSE(store->HasUnsavedChanges());
    Log::RemoveListener(id);
    EXPECT_EQ(lines.size(), 1u);

    // Another reader sees every change, in order, before this store closes.
    auto again = PreferenceStore::Open(file_);
    EXPECT_EQ(again->GetInt("Coin"), 309);
    EXPECT_EQ(again->GetString("Name"), "busy");
    EXPECT_EQ(again->GetInt("Ticket"), 7);
    EXPECT_FALSE(again->HasKey("CurrentLevel"));
}

TEST_F(StoreOpenFailureTest, ChangesKeptWhileBusyAreSavedWhenTheStoreCloses) {
    auto store = PreferenceStore::Open(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Coin", 999);
    store->DeleteAll();
    store->SetInt("Ticket", 3);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.reset();
    auto again = PreferenceStore::Open(file_);
    EXPECT_FALSE(again->HasKey("Coin"));
    EXPECT_FALSE(again->HasKey("CurrentLevel"));
    EXPECT_EQ(again->GetInt("Ticket"), 3);
}

TEST_F(StoreOpenFailureTest, ANumberPastThirtyTwoBitsIsReadAsTheNearestWithOneLine) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Truncated to 32 bits, 4294967296 would read as 0: a level that never starts.
    sqlite3_exec(db,
                 "UPDATE prefs SET value = 4294967296 WHERE key = 'CurrentLevel';"
                 "UPDATE prefs SET value = -9000000000 WHERE key = 'Coin';"
                 "INSERT INTO prefs VALUES ('Half', 0, 2.5), ('Word', 0, 'ten');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn)
            lines.push_back(line);
    });
    auto store = PreferenceStore::Open(file_);
    Log::RemoveListener(id);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2147483647);
    EXPECT_EQ(store->GetInt("Coin"), -2147483647 - 1);
    EXPECT_EQ(store->GetInt("Half"), 2);
    EXPECT_EQ(store->GetInt("Word", 5), 0);
    EXPECT_EQ(lines.size(), 4u);

    // Repaired in the store, not only for this run: the next launch reads them without a word.
    store.reset();
    lines.clear();
    const int again = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn)
            lines.push_back(line);
    });
    store = PreferenceStore::Open(file_);
    Log::RemoveListener(again);
    EXPECT_TRUE(lines.empty()) << lines[0];
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2147483647);
    EXPECT_EQ(store->GetInt("Half"), 2);
}

TEST_F(StoreOpenFailureTest, AValueUnderTheWrongTypeTagIsReadWithOneLine) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // Written by another program: a float that is text and a text that is a number. (A tag
    // outside the three breaks the table's check, which the integrity check reports as damage.)
    sqlite3_exec(db, "INSERT INTO prefs VALUES ('Speed', 1, 'fast'), ('Name', 2, 42);", nullptr,
                 nullptr, &error);
    ASSERT_EQ(error, nullptr) << error;
    sqlite3_close(db);
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warn)
            lines.push_back(line);
    });
    auto store = PreferenceStore::Open(file_);
    Log::RemoveListener(id);
    const struct {
        const char* key;
        const char* says;
    } cases[] = {{"Speed", "tagged a float but holds text"},
                 {"Name", "tagged text but holds a number"}};
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const bool said = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(std::string("\"") + c.key + "\"") != std::string::npos &&
                   l.find(c.says) != std::string::npos;
        });
        EXPECT_TRUE(said) << ::testing::PrintToString(lines);
    }
    EXPECT_EQ(store->GetString("Name"), "42");
    EXPECT_EQ(store->GetInt("Coin"), 282);
}

TEST_F(StoreOpenFailureTest, ClosingWaitsABoundedWhileForABusyFileAndSavesWhatItKept) {
    auto store = PreferenceStore::Open(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("CurrentLevel", 13);
    store->SetInt("Coin", 382);
    // The other program lets go a second and a half later: longer than a moment.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level != LogLevel::Info)
            lines.push_back(line);
    });
    store.reset();
    Log::RemoveListener(id);
    release.join();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("waiting up to 10 s to save 2 change(s)"), std::string::npos)
        << lines.back();
    auto again = PreferenceStore::Open(file_);
    EXPECT_EQ(again->GetInt("CurrentLevel"), 13);
    EXPECT_EQ(again->GetInt("Coin"), 382);
}

}  // namespace
}  // namespace engine
