/*
 * Exercises a typed key-value store kept in an SQLite file: reading back, reopening, surviving a
 * killed process, and recovering when the file is unusable. The fixture names a store path in a
 * scratch folder; tests open it, close it by dropping the pointer, and open it again to see what
 * reached the disk. The damage cases are functions that spoil a file at that path, all run through
 * one parameterised test, which checks the copy moved aside, the single logged line and the fresh
 * store. Log lines are captured by a listener that lives as long as its object.
 */
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Collects the error lines logged while it lives.
class ErrorLines {
  public:
    // Lines at `least` or above.
    explicit ErrorLines(LogLevel least = LogLevel::Error) {
        // The listener holds `this`, so the object has to stay where it was built until the
        // destructor removes the listener. The comparison relies on log levels being ordered by
        // severity.
        id_ = Log::AddListener([this, least](LogLevel level, const std::string& line) {
            if (level >= least)
                lines.push_back(line);
        });
    }
    ~ErrorLines() { Log::RemoveListener(id_); }
    std::vector<std::string> lines;

  private:
    int id_;
};

// A file that cannot be opened reads as an empty string, so callers compare against known contents
// to tell the two apart.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held and closes it at the end of the statement. The folder must
// already exist, because a stream does not create one.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The size is compared first because the subtraction is unsigned and would wrap around for a text
// shorter than `end`.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The store files moved aside in `dir` ("<prefix>.damaged-..."), without their -wal/-shm.
std::vector<fs::path> MovedAside(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (name.rfind(prefix + ".damaged-", 0) == 0 && !EndsWith(name, "-wal") &&
            !EndsWith(name, "-shm")) {
            out.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one of them.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("tollberry-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a run that died before its cleanup may have left a folder of
        // this name.
        fs::remove_all(dir_);
        // The "saves" folder is not created here. Opening a store has to create it, while tests
        // that write the file directly create it first.
        file_ = dir_ / "saves" / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferenceStoreTest, TypedValuesReadBackAndMissingKeysGiveDefaults) {
    auto store = PreferenceStore::Open(file_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("Coin"), 0);
    EXPECT_EQ(store->GetInt("Ticket", 50), 50);
    EXPECT_EQ(store->GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("Name", "none"), "none");
    EXPECT_FALSE(store->HasKey("Coin"));

    store->SetInt("Coin", -1234567);
    store->SetFloat("Volume", 0.1f);
    store->SetString("Name", "Ngọc Ánh");
    EXPECT_EQ(store->GetInt("Coin", 7), -1234567);
    // 0.1 has no exact binary form, so this exact comparison passes only if the same float comes
    // back, without a loss in rounding or text conversion.
    EXPECT_EQ(store->GetFloat("Volume", 7), 0.1f);
    EXPECT_EQ(store->GetString("Name", "x"), "Ngọc Ánh");
    EXPECT_TRUE(store->HasKey("Coin"));
}

TEST_F(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("n", 5);
    store->SetFloat("f", 2.5f);
    // The text looks like a number on purpose: reading it as an int must still give the default,
    // not a parsed 12.
    store->SetString("s", "12");
    EXPECT_EQ(store->GetFloat("n", -1), -1);
    EXPECT_EQ(store->GetString("n", "def"), "def");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetInt("s", -1), -1);

    // A write with another type replaces the type too.
    store->SetString("n", "five");
    EXPECT_EQ(store->GetInt("n", -1), -1);
    EXPECT_EQ(store->GetString("n"), "five");
}

TEST_F(PreferenceStoreTest, ReopenSeesEveryWriteAndDelete) {
    const std::string awkwardKey = "it's \"odd\"; DROP TABLE prefs; --";
    {
        auto store = PreferenceStore::Open(file_);
        store->SetInt("max", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // not be an int constant.
        store->SetInt("min", -2147483647 - 1);
        store->SetFloat("third", 1.0f / 3.0f);
        store->SetString("empty", "");
        // The length of 3 keeps the byte after the zero; built from the pointer alone, the string
        // would stop at "a".
        store->SetString("nul", std::string("a\0b", 3));
        store->SetString(awkwardKey, "value with 'quotes'");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        // Writes the value the key already has, which must leave it readable as before.
        store->SetInt("max", 2147483647);
    }
    auto store = PreferenceStore::Open(file_);
    EXPECT_EQ(store->GetInt("max"), 2147483647);
    EXPECT_EQ(store->GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    // An empty string is a stored value, distinct from a missing key, so the default must not
    // replace it on the next line.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "def"), "");
    EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(store->GetString(awkwardKey), "value with 'quotes'");
    EXPECT_FALSE(store->HasKey("gone"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("max"));
    // Closed explicitly first: the assignment below would otherwise open the second store while
    // the first was still alive.
    store.reset();
    store = PreferenceStore::Open(file_);
    EXPECT_FALSE(store->HasKey("max"));
    EXPECT_FALSE(store->HasKey(awkwardKey));
}

TEST_F(PreferenceStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterIt) {
    {
        // This store is closed before the fork, since an SQLite connection must not be carried
        // into a child process.
        auto store = PreferenceStore::Open(file_);
        store->SetInt("CurrentLevel", 1);
    }
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No test macros here: the child only writes and dies without any cleanup.
        auto store = PreferenceStore::Open(file_);
        store->SetInt("CurrentLevel", 7);
        store->SetFloat("Volume", 0.25f);
        store->SetString("LastDate", "2024-05-01T10:00:00");
        // SIGKILL cannot be caught, so no destructor, exit handler or buffer flush runs. What the
        // parent reads afterwards must have left the process by the time each setter returned.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Waiting makes sure the child is gone before the file is opened again, and the checks below
    // confirm it died by the signal and not by an ordinary exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    // Listening starts before the open, because picking up after a killed writer must not be
    // reported as damage.
    ErrorLines errors;
    auto store = PreferenceStore::Open(file_);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(store->GetInt("CurrentLevel"), 7);
    EXPECT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store->GetString("LastDate"), "2024-05-01T10:00:00");
}

// Ways a file at the store's path can be unusable; each must be moved aside, not wiped.
struct Damage {
    const char* name;
    // Leaves a spoiled file at the path. Its folder must exist before the call, and any store
    // opened on the way must be closed again by the end.
    void (*make)(const fs::path& file);
};

// Fills the file with a fixed pattern, so each run sees the same bytes. Values wrap at 256: index
// 0 gives 11, index 1 gives 48, and index 7 gives 270, stored as 14.
void Garbage(const fs::path& file) {
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    WriteBytes(file, bytes);
}

// Uses its own SQLite connection, bypassing the store, to make changes the store's interface does
// not offer.
void Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A valid SQLite file with somebody else's table in it: being readable is not enough for the store
// to take it over.
void ForeignDatabase(const fs::path& file) {
    Exec(file, "CREATE TABLE photos (id INTEGER PRIMARY KEY, name TEXT)");
}

void UnknownFormatVersion(const fs::path& file) {
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // second connection changes the file.
    PreferenceStore::Open(file)->SetInt("Coin", 5);
    Exec(file, "PRAGMA user_version = 99");
}

void OursButTableMissing(const fs::path& file) {
    PreferenceStore::Open(file)->SetInt("Coin", 5);
    Exec(file, "ALTER TABLE prefs RENAME TO other");
}

void CorruptPages(const fs::path& file) {
    {
        auto store = PreferenceStore::Open(file);
        // 400 values of 200 characters make at least 80,000 bytes, so the middle of the file lies
        // far from the header and inside stored data.
        for (int i = 0; i < 400; ++i) {
            store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
    }
    // Overwrite the middle of the file, leaving the header intact.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Opening for both input and output keeps the existing contents; output alone would truncate
    // the file. The 8192 bytes fit within the second half, so the file does not grow.
    out.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
    out << std::string(8192, '\xA5');
}

// Two keys of one length swapped in place: the rows are out of key order, which only the full
// integrity check sees; the quick check passes it, and the store then reads "Coin" as missing
// and writes a second row of it.
void RowsOutOfKeyOrder(const fs::path& file) {
    {
        auto store = PreferenceStore::Open(file);
        store->SetInt("Coin", 282);
        store->SetInt("Gold", 5);
        store->SetInt("CurrentLevel", 12);
    }
    std::string bytes = ReadBytes(file);
    // Both positions are found before either name is replaced, since a search after the first
    // replacement could find the name just written. Equal lengths keep every other byte at its
    // offset.
    const size_t coin = bytes.find("Coin"), gold = bytes.find("Gold");
    ASSERT_NE(coin, std::string::npos);
    ASSERT_NE(gold, std::string::npos);
    bytes.replace(coin, 4, "Gold");
    bytes.replace(gold, 4, "Coin");
    WriteBytes(file, bytes);
}

class DamagedStoreTest : public PreferenceStoreTest,
                         public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideReportedOnceAndReplacedByAFreshStore) {
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    // Written after the damage is done, because several of the damage functions open and close the
    // file through SQLite, which removes the -wal when the last connection closes.
    WriteBytes(fs::path(file_.string() + "-wal"), "stale wal bytes");
    // Taken after the damage and before the open, so it is what the moved copy must match byte for
    // byte.
    const std::string original = ReadBytes(file_);

    ErrorLines errors;
    auto store = PreferenceStore::Open(file_);

    auto moved = MovedAside(file_.parent_path(), "prefs.db");
    // Stops the test on a mismatch, as the next line indexes the first entry.
    ASSERT_EQ(moved.size(), 1u);
    const fs::path& aside = moved[0];
    EXPECT_EQ(ReadBytes(aside), original);
    // Its WAL travels with it, so the pair can still be opened together for a rescue.
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "stale wal bytes");

    // One line has to cover the whole event, naming both the original path and the new one, with
    // no line break inside it.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(file_.string()), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(aside.string()), std::string::npos) << errors.lines[0];
    EXPECT_EQ(errors.lines[0].find('\n'), std::string::npos) << errors.lines[0];

    ASSERT_TRUE(store->IsPersistent());
    // "key1" is among the keys CorruptPages writes, so finding it would mean old rows had leaked
    // into the fresh store.
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Coin", 9);
    store.reset();
    // The listener is still active, so the first report is cleared; a second open of the
    // replacement must then add nothing.
    errors.lines.clear();
    EXPECT_EQ(PreferenceStore::Open(file_)->GetInt("Coin"), 9);
    EXPECT_TRUE(errors.lines.empty());
}

// The generator turns each name into part of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Values(Damage{"Garbage", Garbage},
                                           Damage{"ForeignDatabase", ForeignDatabase},
                                           Damage{"UnknownFormatVersion", UnknownFormatVersion},
                                           Damage{"OursButTableMissing", OursButTableMissing},
                                           Damage{"CorruptPages", CorruptPages},
                                           Damage{"RowsOutOfKeyOrder", RowsOutOfKeyOrder}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two opens follow each other at once, so a name built from the time alone could repeat and
// one copy would replace the other. Different contents show that both survived, and sorting them
// avoids relying on the order of the names.
TEST_F(PreferenceStoreTest, DamagedTwiceInOneSecondKeepsBothCopies) {
    fs::create_directories(file_.parent_path());
    WriteBytes(file_, std::string(600, 'x'));
    PreferenceStore::Open(file_).reset();
    WriteBytes(file_, std::string(600, 'y'));
    PreferenceStore::Open(file_).reset();

    auto moved = MovedAside(file_.parent_path(), "prefs.db");
    std::vector<std::string> contents;
    for (const auto& file : moved)
        contents.push_back(ReadBytes(file));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(600, 'x'), std::string(600, 'y')}));
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsSaidSoAndTakenAsANewStore) {
    fs::create_directories(file_.parent_path());
    WriteBytes(file_, "");
    // Listens from Warn upwards, so the line is counted whether it is logged as a warning or as an
    // error.
    ErrorLines errors(LogLevel::Warn);
    auto store = PreferenceStore::Open(file_);
    EXPECT_TRUE(store->IsPersistent());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("empty (0 bytes)"), std::string::npos) << errors.lines[0];
    // A file of zero bytes holds nothing to rescue, so no copy is kept, unlike the one-byte case
    // in the next test.
    EXPECT_TRUE(MovedAside(file_.parent_path(), "prefs.db").empty());
}

TEST_F(PreferenceStoreTest, AOneByteFileIsSaidSoAndKeptAside) {
    fs::create_directories(file_.parent_path());
    WriteBytes(file_, "S");
    ErrorLines errors;
    auto store = PreferenceStore::Open(file_);
    EXPECT_TRUE(store->IsPersistent());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("only 1 byte long"), std::string::npos) << errors.lines[0];
    auto moved = MovedAside(file_.parent_path(), "prefs.db");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), "S");
}

TEST_F(PreferenceStoreTest, UnusableLocationFallsBackToMemoryAndSaysSo) {
    // A plain file where the folder should be: no store can be created under it.
    fs::create_directories(dir_);
    // With a plain file named "saves", the store's folder cannot be created, so opening fails
    // whatever the user's permissions are.
    WriteBytes(dir_ / "saves", "not a folder");

    ErrorLines errors;
    auto store = PreferenceStore::Open(file_);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(file_.string()), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("will not be saved this run"), std::string::npos)
        << errors.lines[0];
    // The file in the way must be left as it was, not moved aside or replaced by a folder.
    EXPECT_EQ(ReadBytes(dir_ / "saves"), "not a folder");

    EXPECT_FALSE(store->IsPersistent());
    // The fallback still takes writes and reads them back, so callers need no separate path for a
    // store that cannot save.
    store->SetInt("Coin", 3);
    EXPECT_EQ(store->GetInt("Coin"), 3);
}

TEST_F(PreferenceStoreTest, CurrentIsAnInMemoryStoreUntilOneIsSet) {
    // The current store is shared by the whole program, so it is cleared first to start from a
    // known state.
    PreferenceStore::SetCurrent(nullptr);
    PreferenceStore::Current().SetInt("a", 1);
    EXPECT_FALSE(PreferenceStore::Current().IsPersistent());
    EXPECT_EQ(PreferenceStore::Current().GetInt("a"), 1);

    PreferenceStore::SetCurrent(PreferenceStore::Open(file_));
    EXPECT_TRUE(PreferenceStore::Current().IsPersistent());
    // Values written to the in-memory store are not carried over when another store becomes
    // current.
    EXPECT_FALSE(PreferenceStore::Current().HasKey("a"));
    PreferenceStore::Current().SetInt("b", 2);

    // Clearing brings back an in-memory store without "b", while the file keeps it. It also leaves
    // later tests without a current store in a folder that TearDown removes.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("b"));
    EXPECT_EQ(PreferenceStore::Open(file_)->GetInt("b"), 2);
}

// A scratch copy starts with what the file holds (its -wal too) and never writes to it; no
// file gives an empty store, and a damaged one an empty store with one line, left in place.
TEST_F(PreferenceStoreTest, ACopyInMemoryStartsFromTheFileAndLeavesItAlone) {
    {
        auto saves = PreferenceStore::Open(file_);
        saves->SetInt("privacy_consent", 1);
        saves->SetInt("CurrentLevel", 3);
        // Still open: the values are in the -wal, not yet in the file itself.
        const std::string before = ReadBytes(file_);
        auto copy = PreferenceStore::OpenCopyInMemory(file_);
        EXPECT_FALSE(copy->IsPersistent());
        EXPECT_EQ(copy->GetInt("privacy_consent"), 1);
        EXPECT_EQ(copy->GetInt("CurrentLevel"), 3);
        // The copy gets 12 while the file's store holds 3, so a write reaching the wrong one would
        // show in the checks below.
        copy->SetInt("CurrentLevel", 12);
        // The copy is closed before the comparison, so a write made on closing would be caught
        // too.
        copy.reset();
        EXPECT_EQ(ReadBytes(file_), before);
        EXPECT_EQ(saves->GetInt("CurrentLevel"), 3);
    }
    // Opened again after the first store has closed, to show that the saved value is still 3 and
    // not the copy's 12.
    EXPECT_EQ(PreferenceStore::Open(file_)->GetInt("CurrentLevel"), 3);

    EXPECT_FALSE(PreferenceStore::OpenCopyInMemory(dir_ / "none" / "prefs.db")->HasKey("Coin"));
    // Asking for a copy of a file that is not there must not create its folder as a side effect.
    EXPECT_FALSE(fs::exists(dir_ / "none"));

    const fs::path damaged = dir_ / "damaged.db";
    WriteBytes(damaged, std::string(600, 'x'));
    ErrorLines errors;
    auto fresh = PreferenceStore::OpenCopyInMemory(damaged);
    EXPECT_FALSE(fresh->HasKey("CurrentLevel"));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("fresh save"), std::string::npos) << errors.lines[0];
    // Unlike a normal open, copying must leave the damaged file at its own path with its bytes
    // unchanged.
    EXPECT_EQ(ReadBytes(damaged), std::string(600, 'x'));
}

}  // namespace
}  // namespace engine
