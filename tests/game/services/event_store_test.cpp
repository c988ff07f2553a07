/*
 * Checks the event store, both on an SQLite file and in memory: order and ids, reading on from a
 * mark, dropping the oldest, damaged or unwritable files, and the JSON line made for a collector.
 * Where the store's own calls cannot set up or show a state, the tests use sqlite3 or plain file
 * writes on the same path. File tests close one store before opening the next, so the second reads
 * what really reached the disk. Several also check the log, because a damaged file or unsaved
 * events must be reported there.
 */
#include "game/services/event_store.h"
#include "game/services/services_commands.h"
#include "support/log_capture.h"
#include "support/services_run.h"
#include "support/store_file_layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <sstream>

namespace QuillfenSDK {
namespace {

namespace fs = std::filesystem;

// Joins service and name so that one list comparison checks both, and the order, at once.
std::vector<std::string> Names(const std::vector<StoredEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(e.service + ":" + e.name);
    return out;
}

TEST(EventStoreTest, AppendsSurviveReopeningInOrderWithUniqueIds) {
    const fs::path file = ServicesRun::NewDataDir("store") / "events.db";
    std::set<std::string> ids;
    {
        auto store = EventStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        ids.insert(store->Append("analytics", "a", {{"time", 40.0}}, "s1"));
        ids.insert(store->Append("attribution", "b", nlohmann::json::object(), "s1"));
        // Text from outside stays data: quotes and SQL in a name are stored as written.
        ids.insert(store->Append("analytics", "x'); DROP TABLE events; --", {}, "s1"));
    }
    auto store = EventStore::Open(file);
    // No service and no start time means the whole log.
    const auto all = store->Query(std::nullopt, std::nullopt);
    EXPECT_THAT(Names(all), ::testing::ElementsAre("analytics:a", "attribution:b",
                                                   "analytics:x'); DROP TABLE events; --"));
    // A set drops duplicates, so three entries mean three different ids.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(all[0].params["time"], 40.0);
    EXPECT_EQ(all[0].session, "s1");
    EXPECT_THAT(Names(store->Query("attribution", std::nullopt)),
                ::testing::ElementsAre("attribution:b"));
    // The second argument is the earliest time wanted: one millisecond past the last event leaves
    // nothing.
    EXPECT_TRUE(store->Query(std::nullopt, all.back().timeMs + 1).empty());
}

TEST(EventStoreTest, UnsentEventsAreReadOnFromTheLastMarkedOne) {
    auto store = EventStore::OpenInMemory(100);
    for (int i = 0; i < 5; ++i)
        store->Append("analytics", "e" + std::to_string(i), {}, "s");
    auto first = store->Unsent(2);
    // Stops the test here if fewer came back, since both entries are indexed next.
    ASSERT_EQ(first.size(), 2u);
    ASSERT_TRUE(store->MarkSent({first[0].seq, first[1].seq}));
    // From the start or from the mark, the same three are left, oldest first.
    EXPECT_THAT(Names(store->Unsent(10)),
                ::testing::ElementsAre("analytics:e2", "analytics:e3", "analytics:e4"));
    // The second argument is the seq to read on after, here that of e1.
    EXPECT_THAT(Names(store->Unsent(10, first[1].seq)),
                ::testing::ElementsAre("analytics:e2", "analytics:e3", "analytics:e4"));
    // Drops take the oldest; the seqs of new events still grow past every earlier one.
    for (int i = 5; i < 120; ++i)
        store->Append("analytics", "e" + std::to_string(i), {}, "s");
    const auto all = store->Query(std::nullopt, std::nullopt);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GT(all[i].seq, all[i - 1].seq);
    // The two marked events, e0 and e1, are among those dropped, so the oldest one left must have
    // a higher seq than e1.
    EXPECT_GT(all.front().seq, first[1].seq);
}

TEST(EventStoreTest, AStoreOfTheEarlierLayoutOpensAndLosesOnlyItsSlowIndex) {
    const fs::path file = ServicesRun::NewDataDir("store") / "events.db";
    {
        // Builds the earlier table by hand, with its index on (sent, seq) and one row whose sent
        // column takes the default 0.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE events(seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT "
                               "NOT NULL, service TEXT NOT NULL, name TEXT NOT NULL, params TEXT "
                               "NOT NULL, time_ms INTEGER NOT NULL, session TEXT NOT NULL, sent "
                               "INTEGER NOT NULL DEFAULT 0);"
                               "CREATE INDEX events_unsent ON events(sent, seq);"
                               "INSERT INTO events(id, service, name, params, time_ms, session) "
                               "VALUES('x', 'analytics', 'old', '{}', 1, 's');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    {
        auto store = EventStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        store->Append("analytics", "new", {}, "s");
        // The old row still counts as unsent and comes before the new one, so opening kept both
        // the data and the order.
        EXPECT_THAT(Names(store->Unsent(10)),
                    ::testing::ElementsAre("analytics:old", "analytics:new"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // Asks SQLite's own schema table, after the store has closed. The integer primary key is the
    // rowid and needs no index, so zero means that events_unsent is gone and nothing replaced it.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'", -1, &stmt,
                       nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(EventStoreTest, AFullStoreDropsTheOldestAndCountsThem) {
    auto store = EventStore::OpenInMemory(100);
    for (int i = 0; i < 101; ++i)
        store->Append("analytics", "e" + std::to_string(i), {}, "s");
    const auto all = store->Query(std::nullopt, std::nullopt);
    // 101 over a limit of 100: the two oldest go at once (one hundredth of the limit extra).
    EXPECT_EQ(all.front().name, "e2");
    // The drop is itself recorded, as the newest event, with the number lost in its parameters.
    EXPECT_EQ(all.back().service + ":" + all.back().name, "store:events_dropped");
    EXPECT_EQ(all.back().params["count"], 2);
    // 101 events less 2 leaves 99, and the notice makes 100. Had only one been dropped, the notice
    // would have brought the store back over its limit.
    EXPECT_LE(store->Count(), 100);
}

// Events spread over several pages, then the second table page overwritten with zeroes.
void ZeroAPage(const fs::path& file) {
    {
        auto store = EventStore::Open(file);
        for (int i = 0; i < 400; ++i)
            store->Append("analytics", "event_" + std::to_string(i), {{"n", i}}, "s");
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Moves everything from the write-ahead log into the main file and empties the log; otherwise
    // a copy of the page in the log could hide the damage done below.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Opened for reading as well as writing, because writing alone would truncate the file.
    std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
    // With 4096-byte pages this is offset 12288, the start of the file's fourth page; the 400
    // events above make the file long enough to reach it.
    bytes.seekp(4096 * 3);
    bytes << std::string(4096, '\0');
}

TEST(EventStoreTest, ADamagedStoreIsSetAsideAndAFreshOneStarted) {
    // Each case makes a different bad file at the given path and names the words the log must give
    // as the reason.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;  // in the one line
    } cases[] = {
        {"garbage", [](const fs::path& f) { std::ofstream(f) << std::string(8192, 'x'); },
         "not a database"},
        {"another program's database",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores(a)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "another program's tables"},
        // SQLite takes a 1-byte file for an empty database and writes over it.
        {"one byte", [](const fs::path& f) { std::ofstream(f) << "S"; }, "only 1 byte long"},
        // A page of events zeroed: appends into it fail, and a reader sees nothing.
        {"a zeroed page", ZeroAPage, "integrity check failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = ServicesRun::NewDataDir("damaged");
        const fs::path file = dir / "events.db";
        c.make(file);
        // `tollberry events` says the log is damaged instead of printing nothing.
        std::ostringstream out, err;
        // Must come before EventStore::Open, which moves the damaged file away and leaves a good
        // one in its place.
        EXPECT_EQ(ServicesCommands::PrintEvents(dir, std::nullopt, std::nullopt, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("Cannot read the event log"), std::string::npos) << err.str();
        // Capturing starts only now, so the count covers what opening the store logs and not the
        // command above.
        LogCapture log;
        auto store = EventStore::Open(file);
        EXPECT_EQ(log.Count("is damaged"), 1) << ::testing::PrintToString(log.lines);
        EXPECT_TRUE(log.Has(c.reason)) << ::testing::PrintToString(log.lines);
        ASSERT_TRUE(store->IsPersistent());
        store->Append("analytics", "after", {}, "s");
        // Only the event just appended: nothing is carried over from the damaged file.
        EXPECT_EQ(store->Count(), 1);
        // Counts the directory entries whose names start with the prefix; rfind with position 0
        // matches only at the start.
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            aside += entry.path().filename().string().rfind("events.db.damaged-", 0) == 0;
        EXPECT_EQ(aside, 1);
    }
}

TEST(EventStoreTest, AStoreThatCannotBeOpenedNowIsLeftAloneAndTheRunGoesOnInMemory) {
    const fs::path dir = ServicesRun::NewDataDir("readonly");
    const fs::path file = dir / "events.db";
    { EventStore::Open(file)->Append("analytics", "kept", {}, "s"); }
    // Without write permission on the directory, no file can be created or renamed in it, so the
    // store can neither set the old file aside nor start a new one.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file, fs::perms::owner_read);
    auto store = EventStore::Open(file);
    // Permissions come back before the skip and the checks, so that the file can be opened
    // normally again and the directory is not left locked.
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // Root ignores the mode bits, so for root the open above would not have failed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through permissions";
    EXPECT_FALSE(store->IsPersistent());
    store->Append("analytics", "in memory", {}, "s");
    store.reset();
    // Only the first event is in the file: the one appended in memory never reached it.
    EXPECT_THAT(Names(EventStore::Open(file)->Query(std::nullopt, std::nullopt)),
                ::testing::ElementsAre("analytics:kept"));
}

TEST(EventStoreTest, TheSendersLineCarriesEverythingACollectorNeeds) {
    StoredEvent e;
    e.seq = 41;
    e.id = "id-1";
    e.service = "analytics";
    e.name = "win_level_1";
    e.params = {{"time", 50.0}};
    e.timeMs = 1798136527123;
    e.session = "s";
    const std::string text = EventStore::ToJsonLine(e, "device-1");
    const auto line = nlohmann::json::parse(text);
    EXPECT_EQ(line["v"], EventStore::ROW_VERSION);
    EXPECT_EQ(line["id"], "id-1");
    EXPECT_EQ(line["device"], "device-1");
    EXPECT_EQ(line["seq"], 41);
    // The time is given in UTC and keeps the milliseconds: the last three digits of timeMs, 123,
    // become the fraction.
    EXPECT_EQ(line["time"], "2026-12-24T18:22:07.123Z");
    // The parameters travel as one JSON text, which a text column of a column store takes.
    ASSERT_TRUE(line["params"].is_string());
    // Parsed a second time, because the value is itself JSON text.
    EXPECT_EQ(nlohmann::json::parse(line["params"].get<std::string>())["time"], 50.0);
    // A batch is split into events at newlines, so one inside the text would cut this event in
    // two.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // No parameters is an empty object's text, never null or a missing field.
    e.params = nlohmann::json::object();
    EXPECT_EQ(nlohmann::json::parse(EventStore::ToJsonLine(e))["params"], "{}");
}

TEST(EventStoreTest, EventsAFullDiskNeverTookAreNamedWhenTheStoreCloses) {
    bool full = false;
    // The callback reads full by reference, so setting the flag changes its answer while the store
    // is open.
    StoreFileLayer layer([&] { return full ? SQLITE_FULL : SQLITE_OK; });
    const fs::path file = ServicesRun::NewDataDir("full") / "events.db";
    // Declared outside the store's scope, so it is still capturing when the store closes and logs
    // what it could not save.
    LogCapture log;
    {
        auto store = EventStore::Open(file);
        store->Append("analytics", "start_level_7", {}, "s");
        full = true;
        store->Append("analytics", "win_level_7", {}, "s");
        store->Append("attribution", "completed_level_7", {}, "s");
        // The two refused events are held, not thrown away: start_level_7 was written while there
        // was still room.
        EXPECT_EQ(store->PendingCount(), 2u);
    }
    // Cleared only after the store has closed, so the closing store still met a full disk, while
    // the one opened below can work normally.
    full = false;
    EXPECT_EQ(log.Count("event(s) of this run were not saved"), 1)
        << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.Has("2 event(s) of this run were not saved"));
    EXPECT_TRUE(log.Has("win_level_7, completed_level_7"));
    EXPECT_EQ(Names(EventStore::Open(file)->Query(std::nullopt, std::nullopt)),
              std::vector<std::string>{"analytics:start_level_7"});
}

}  // namespace
}  // namespace QuillfenSDK
