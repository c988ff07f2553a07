#include "game/services/event_store.h"

#include "game/services/qf_utils.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

namespace QuillfenSDK {

namespace {

// An append's cost is the pages its commit writes to the log, so the table is its only page:
// - Ids are random 122-bit UUIDs, unique by construction: an index on them would cost every
//   append a write to a random page.
// - No AUTOINCREMENT (its counter row is a page of its own): a new seq is one past the largest,
//   and the largest is never deleted (only the oldest are dropped), so seqs still only grow.
// - No index on the sent flag: events are sent oldest first, so the sent ones are the oldest
//   and the sender reads on from the last seq it marked.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " seq INTEGER PRIMARY KEY,"
    " id TEXT NOT NULL,"
    " service TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " time_ms INTEGER NOT NULL,"
    " session TEXT NOT NULL,"
    " sent INTEGER NOT NULL DEFAULT 0);"
    // Stores made before kept this index up on every append.
    "DROP INDEX IF EXISTS events_unsent;";
// Read fetches columns by position, so this order and its indexes 0 to 7 must change together.
// Attach also uses the list to test whether an existing table fits.
constexpr const char* kColumns = "seq, id, service, name, params, time_ms, session, sent";

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Extended result codes carry the primary code in their low byte, so the mask catches the variants
// too: 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The game's thread never waits long on the sender's brief write (its sent marks): a few
// tenths of a millisecond at most, then the append is kept and written with the next one.
int BriefBusyWait(void*, int attempts) {
    // SQLite counts attempts from 0, so there are at most eight sleeps of 250 microseconds, about
    // 2 ms plus scheduling delay. Returning 0 then makes the statement fail with SQLITE_BUSY.
    if (attempts >= 8)
        return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(250));
    return 1;
}

// A foreign database opens without any SQLite error, so notOurs can be set while code is
// SQLITE_OK. Callers have to test both.
struct OpenResult {
    int code = SQLITE_OK;
    std::string error;
    bool notOurs = false;
};

// A SQLite file starts with a 100-byte header; anything shorter but not empty cannot be one
// (SQLite itself would take it for an empty database and write over it).
constexpr std::uintmax_t kHeaderBytes = 100;

// Opens db on file and makes sure it is (or becomes) an event store. With `check`, the whole
// file is read once first, so a damaged page is found before events are trusted to it (an
// append into one fails, and every event of the run would be kept in memory only).
OpenResult Attach(sqlite3*& db, const std::filesystem::path& file, bool create, bool check) {
    OpenResult r;
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::is_regular_file(file, sizeError)
                                    ? std::filesystem::file_size(file, sizeError)
                                    : 0;
    if (!sizeError && size > 0 && size < kHeaderBytes) {
        r.code = SQLITE_NOTADB;
        r.error = fmt::format("it is only {} byte{} long, too short to hold any events", size,
                              size == 1 ? "" : "s");
        return r;
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    r.code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    auto fail = [&](int code) {
        r.code = code;
        r.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return r;
    };
    if (r.code != SQLITE_OK)
        return fail(r.code);
    sqlite3_busy_timeout(db, 100);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_stmt* stmt = nullptr;
    int code = SQLITE_OK;
    if (check) {
        code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        if (code != SQLITE_OK)
            return fail(code);
        code = sqlite3_step(stmt);
        const unsigned char* text = code == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
        const std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        sqlite3_finalize(stmt);
        if (code != SQLITE_ROW)
            return fail(code);
        if (verdict != "ok") {
            r.code = SQLITE_CORRUPT;
            r.error = "integrity check failed: " + verdict.substr(0, verdict.find('\n'));
            return r;
        }
    }
    code = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                        nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    // Another program's database is not ours to add to.
    code = sqlite3_prepare_v2(db,
                              "SELECT count(*), sum(name = 'events') FROM sqlite_master "
                              "WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                              -1, &stmt, nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    code = sqlite3_step(stmt);
    const int tables = sqlite3_column_int(stmt, 0);
    const int events = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    if (code != SQLITE_ROW)
        return fail(code);
    if (tables > 0 && events == 0) {
        r.notOurs = true;
        r.error = "it holds another program's tables";
        return r;
    }
    code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    const std::string probe = fmt::format("SELECT {} FROM events LIMIT 0", kColumns);
    code = sqlite3_prepare_v2(db, probe.c_str(), -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (code != SQLITE_OK) {
        r.notOurs = true;
        r.error = "its events table is not ours";
    }
    return r;
}

// The v2 close accepts statements that are still prepared: after a failed Prepare the connection
// lingers until the destructor finalizes them. Nulling the caller's pointer keeps the destructor
// from closing it twice.
void Close(sqlite3*& db) {
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

// Renames the database with a UTC time stamp in the new name and returns that name, or an empty
// string when the main file could not be moved.
std::string SetAside(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string aside = file.string() + ".damaged-" + stamp;
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    // The log and shared-memory files belong to the old database. Left behind, they would sit
    // beside the fresh file under the names SQLite looks for.
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(file.string() + companion, ignored))
            std::filesystem::rename(file.string() + companion, aside + companion, ignored);
    }
    return ec ? std::string() : aside;
}

}  // namespace

// file_ stays empty here, which is what makes IsPersistent answer false for this store.
std::unique_ptr<EventStore> EventStore::OpenInMemory(size_t maxEvents) {
    std::unique_ptr<EventStore> store(new EventStore());
    store->maxEvents_ = maxEvents;
    store->random_.seed(std::random_device{}());
    sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(store->db_, kSchema, nullptr, nullptr, nullptr);
    std::string error;
    store->Prepare(&error);
    return store;
}

std::unique_ptr<EventStore> EventStore::Open(const std::filesystem::path& file, size_t maxEvents) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<EventStore> store(new EventStore());
    store->maxEvents_ = maxEvents;
    store->random_.seed(std::random_device{}());
    OpenResult r = Attach(store->db_, file, true, true);
    if (r.code == SQLITE_OK && !r.notOurs)
        store->MakeAppender();
    if ((IsDamage(r.code) || r.notOurs)) {
        Close(store->db_);
        const std::string aside = SetAside(file);
        QF_Utils::Log(
            fmt::format("Event store {} is damaged ({}); {} and a fresh one started", file.string(),
                        r.error,
                        aside.empty() ? "it could not be moved aside" : "set aside as " + aside),
            LogType::Error);
        if (!aside.empty())
            r = Attach(store->db_, file, true, false);
        if (r.code == SQLITE_OK && !r.notOurs)
            store->MakeAppender();
    }
    std::string error;
    if (r.code == SQLITE_OK && !r.notOurs && store->Prepare(&error)) {
        store->file_ = file;
        return store;
    }
    Close(store->db_);
    QF_Utils::Log(fmt::format("Event store {} cannot be opened ({}); events of this run are kept "
                              "in memory only",
                              file.string(), r.error.empty() ? error : r.error),
                  LogType::Error);
    return OpenInMemory(maxEvents);
}

std::unique_ptr<EventStore> EventStore::OpenExisting(const std::filesystem::path& file,
                                                     std::string* error, bool check) {
    std::unique_ptr<EventStore> store(new EventStore());
    store->random_.seed(std::random_device{}());
    OpenResult r = Attach(store->db_, file, false, check);
    if (r.code != SQLITE_OK || r.notOurs || !store->Prepare(error)) {
        if (error && error->empty())
            *error = r.error;
        Close(store->db_);
        return nullptr;
    }
    store->file_ = file;
    return store;
}

EventStore::~EventStore() {
    // What a busy moment kept back is written before the store closes.
    if (!pending_.empty() && insert_) {
        sqlite3_busy_timeout(db_, 1000);
        std::string lost;
        size_t lostCount = 0;
        for (const Pending& e : pending_)
            if (!Insert(e.id, e.service, e.name, e.params, e.timeMs, e.session)) {
                lost += (lost.empty() ? "" : ", ") + e.name;
                ++lostCount;
            }
        // A full disk or a store that stayed busy: the run says what it could not keep.
        if (lostCount > 0)
            QF_Utils::Log(fmt::format("Event store {}: {} event(s) of this run were not saved "
                                      "({}): {}",
                                      file_.string(), lostCount, sqlite3_errmsg(db_), lost),
                          LogType::Error);
    }
    for (sqlite3_stmt* s : {insert_, query_, unsent_, markSent_})
        sqlite3_finalize(s);
    Close(db_);
}

// Must come after Attach, whose busy timeout it replaces.
void EventStore::MakeAppender() {
    sqlite3_busy_handler(db_, BriefBusyWait, nullptr);
    // Checkpoints fsync: they run on a worker (Checkpoint), never inside the game's append.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
}

// PASSIVE copies what it can without waiting for readers or writers, so true does not mean the
// whole log was folded in.
bool EventStore::Checkpoint() {
    return sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

bool EventStore::Prepare(std::string* error) {
    const std::string query = fmt::format(
        "SELECT {} FROM events WHERE (?1 IS NULL OR service = ?1) AND time_ms >= ?2 ORDER BY seq",
        kColumns);
    const std::string unsent = fmt::format(
        "SELECT {} FROM events WHERE seq > ?2 AND sent = 0 ORDER BY seq LIMIT ?1", kColumns);
    const struct {
        sqlite3_stmt** stmt;
        std::string sql;
    } statements[] = {
        {&insert_,
         "INSERT INTO events(id, service, name, params, time_ms, session) "
         "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"},
        {&query_, query},
        {&unsent_, unsent},
        {&markSent_, "UPDATE events SET sent = ?2 WHERE seq = ?1"},
    };
    for (const auto& s : statements)
        if (sqlite3_prepare_v3(db_, s.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, s.stmt,
                               nullptr) != SQLITE_OK) {
            if (error)
                *error = sqlite3_errmsg(db_);
            return false;
        }
    count_ = Count();
    return true;
}

// Six of the 128 bits are fixed. The first digit of the third group is always 4, and the first of
// the fourth is 8, 9, a or b: a random f is masked to 3 and becomes b.
std::string EventStore::NewId(std::mt19937_64& random) {
    uint64_t hi = random(), lo = random();
    hi = (hi & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
    lo = (lo & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // RFC 4122 variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xffff,
                       hi & 0xffff, lo >> 48, lo & 0xffffffffffffULL);
}

bool EventStore::Insert(const std::string& id, const std::string& service, const std::string& name,
                        const std::string& params, int64_t timeMs, const std::string& session) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    // SQLITE_TRANSIENT makes it copy each text, so no binding depends on the arguments after the
    // call.
    sqlite3_reset(insert_);
    sqlite3_bind_text(insert_, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, service.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 4, params.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert_, 5, timeMs);
    sqlite3_bind_text(insert_, 6, session.c_str(), -1, SQLITE_TRANSIENT);
    const int code = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (code == SQLITE_DONE) {
        ++count_;
        return true;
    }
    // Busy is the sender's moment of marking; anything else is worth a line (once a spell).
    if (!writeFailing_ && (code & 0xff) != SQLITE_BUSY)
        QF_Utils::Log(fmt::format("Event store refused an event ({}); it is kept in memory and "
                                  "written with the next one",
                                  sqlite3_errmsg(db_)),
                      LogType::Warning);
    // Set by a failure other than busy and kept through later busy ones, so the warning is not
    // repeated. Append clears it once nothing is left pending.
    writeFailing_ = (code & 0xff) != SQLITE_BUSY || writeFailing_;
    return false;
}

std::string EventStore::Append(const std::string& service, const std::string& name,
                               const nlohmann::ordered_json& params, const std::string& session) {
    Pending p{NewId(random_), service,
              name,           params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
              NowMs(),        session};
    const std::string id = p.id;
    pending_.push_back(std::move(p));
    size_t written = 0;
    for (; written < pending_.size(); ++written) {
        const Pending& e = pending_[written];
        if (!Insert(e.id, e.service, e.name, e.params, e.timeMs, e.session))
            break;
    }
    if (written == pending_.size())
        writeFailing_ = false;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(written));
    if (count_ > static_cast<int64_t>(maxEvents_))
        DropOldest();
    return id;
}

bool EventStore::IsPending(const std::string& id) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&id](const Pending& p) { return p.id == id; });
}

// Deletes by age, whether or not an event was sent. With a limit of 100000 and 100001 rows, drop
// is 1 + 1000 = 1001, leaving 99000 plus the record of the drop. The minimum of 1 matters for
// limits under 100: at 50 with 51 rows, 2 go and the record brings the count back to 50.
void EventStore::DropOldest() {
    // A hundredth of the limit at once, so a full store does not delete on every append.
    const int64_t drop = count_ - static_cast<int64_t>(maxEvents_) +
                         std::max<int64_t>(1, static_cast<int64_t>(maxEvents_ / 100));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db_, "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?1)", -1,
        &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, drop);
    const int code = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // A refused delete leaves count_ above the limit, so the next append tries again.
    if (code != SQLITE_DONE)
        return;
    count_ = Count();
    QF_Utils::Log(
        fmt::format("Event store full ({} events): dropped the oldest {}", maxEvents_, drop),
        LogType::Warning);
    const nlohmann::json params = {{"count", drop}};
    // Uses Insert directly, because Append could come back into DropOldest.
    Insert(NewId(random_), "store", "events_dropped", params.dump(), NowMs(), "");
}

std::vector<StoredEvent> EventStore::Read(sqlite3_stmt* stmt) const {
    std::vector<StoredEvent> out;
    auto text = [stmt](int col) {
        const unsigned char* t = sqlite3_column_text(stmt, col);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredEvent e;
        e.seq = sqlite3_column_int64(stmt, 0);
        e.id = text(1);
        e.service = text(2);
        e.name = text(3);
        e.params = nlohmann::ordered_json::parse(text(4), nullptr, false);
        if (e.params.is_discarded())
            e.params = nlohmann::ordered_json::object();
        e.timeMs = sqlite3_column_int64(stmt, 5);
        e.session = text(6);
        e.sent = sqlite3_column_int(stmt, 7) == 1;
        e.withheld = sqlite3_column_int(stmt, 7) == 2;
        out.push_back(std::move(e));
    }
    sqlite3_reset(stmt);
    return out;
}

std::vector<StoredEvent> EventStore::Query(const std::optional<std::string>& service,
                                           std::optional<int64_t> sinceMs) const {
    sqlite3_reset(query_);
    if (service)
        sqlite3_bind_text(query_, 1, service->c_str(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(query_, 1);
    // The lower bound is inclusive; without one, the smallest integer lets every row through.
    sqlite3_bind_int64(query_, 2, sinceMs.value_or(INT64_MIN));
    auto out = Read(query_);
    sqlite3_clear_bindings(query_);
    return out;
}

std::vector<StoredEvent> EventStore::Unsent(size_t limit, int64_t afterSeq) const {
    sqlite3_reset(unsent_);
    sqlite3_bind_int64(unsent_, 1, static_cast<int64_t>(limit));
    sqlite3_bind_int64(unsent_, 2, afterSeq);
    return Read(unsent_);
}

bool EventStore::MarkSent(const std::vector<int64_t>& seqs) { return Mark(seqs, 1); }

bool EventStore::MarkWithheld(const std::vector<int64_t>& seqs) { return Mark(seqs, 2); }

bool EventStore::Mark(const std::vector<int64_t>& seqs, int state) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (int64_t seq : seqs) {
        sqlite3_reset(markSent_);
        sqlite3_bind_int64(markSent_, 1, seq);
        sqlite3_bind_int(markSent_, 2, state);
        if (sqlite3_step(markSent_) != SQLITE_DONE) {
            sqlite3_reset(markSent_);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    sqlite3_reset(markSent_);
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Goes through the whole table, which is why appends rely on count_ and this runs only at opening,
// after a drop or on request.
int64_t EventStore::Count() const {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM events", -1, &stmt, nullptr);
    int64_t n = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

// Splits the value into whole seconds and a three-digit remainder: 61005 gives second 61 and the
// ending ".005Z". gmtime_r fills a local tm, as the sender's thread formats times too.
std::string EventStore::FormatTime(int64_t timeMs) {
    const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03d}Z", text, static_cast<int>(timeMs % 1000));
}

std::string EventStore::ToJsonLine(const StoredEvent& e, const std::string& device) {
    const auto dump = [](const auto& j) {
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Field order as a reader of the raw lines sees them: what and where first.
    nlohmann::ordered_json line;
    line["v"] = ROW_VERSION;
    line["id"] = e.id;
    line["device"] = device;
    line["seq"] = e.seq;
    line["service"] = e.service;
    line["name"] = e.name;
    line["params"] = dump(e.params);
    line["time"] = FormatTime(e.timeMs);
    line["session"] = e.session;
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace QuillfenSDK
