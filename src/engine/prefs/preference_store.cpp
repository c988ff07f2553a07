#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/resource/log_text.h"

namespace engine {

namespace fs = std::filesystem;

// Why a file could not be used. `fileAtFault` is true only on proof that the file itself is bad
// (not a database, a failed integrity check, not our layout), the only case where we move it
// aside. A failure to open it now (permission denied, too many open files, busy, read-only, out
// of memory) says nothing against its contents, so it is left alone for the next run.
struct PreferenceStore::OpenFailure {
    bool fileAtFault;
    std::string reason;
};

namespace {

// Marks the file as ours ("Tolb"), so a foreign database at our path is not mistaken for a store.
constexpr int kApplicationId = 0x546f6c62;
constexpr int kSchemaVersion = 1;
// Opening waits a while for another program to let go of the file; a write never does (it
// would stall the frame it is made in) and is kept for a later try instead.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kWriteBusyTimeoutMs = 0;
// On the way out the kept changes get one last, longer chance.
constexpr int kCloseBusyTimeoutMs = 500;
// A SQLite file starts with a 100-byte header; anything shorter but not empty cannot be one.
constexpr std::uintmax_t kHeaderBytes = 100;

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// The type check is a range, not an IN list: SQLite builds a temporary table for an IN list
// on every insert, which made each write three times slower.
const char* const kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
    " value NOT NULL"
    ") WITHOUT ROWID";

bool FileAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return true;
        default: return false;
    }
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// SQLite's message, with the system's reason when a system call failed ("unable to open
// database file (Permission denied)").
std::string Describe(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (text.empty())
        text = sqlite3_errstr(code);
    // The system's error is only fresh when a system call is what failed.
    const int primary = code & 0xff;
    const bool systemCall = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                            primary == SQLITE_PERM || primary == SQLITE_READONLY ||
                            primary == SQLITE_FULL;
    if (int err = db && systemCall ? sqlite3_system_errno(db) : 0; err != 0)
        text += std::string(" (") + std::strerror(err) + ")";
    // SQLite's messages may quote names from the file's own schema.
    return Printable(text);
}

// Why the -wal or -shm file next to the store keeps this process from writing it, or empty.
// They are left over by another user's run (a run under sudo, say): SQLite then opens the store
// but every save fails with a bare "readonly database". One of this user's own that it cannot
// write (an older run that opened a read-only store left them at the store's mode) is made
// writable again, with a line, since the next launch after the store is fixed must save.
std::string CompanionProblem(const fs::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        struct stat info {};
        if (::stat(companion.c_str(), &info) != 0)
            continue;
        if (::faccessat(AT_FDCWD, companion.c_str(), R_OK | W_OK, AT_EACCESS) == 0)
            continue;
        const int err = errno;
        if (info.st_uid == ::geteuid() && err == EACCES &&
            ::chmod(companion.c_str(), (info.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0) {
            Log::Warn(
                "Preferences file {}: its {} file could not be written by its own user; "
                "made it writable again",
                Printable(file.string()), suffix);
            continue;
        }
        std::string owner = "user " + std::to_string(info.st_uid);
        if (const passwd* pw = ::getpwuid(info.st_uid); pw && pw->pw_name)
            owner = Quoted(pw->pw_name);
        return "its " + std::string(suffix) + " file " + Printable(companion.string()) +
               " belongs to " + owner + " and cannot be written by this user (" +
               std::strerror(err) + "); remove it or give it back to this user";
    }
    return {};
}

// Why this run may not write the store itself, or empty. SQLite would open it read-only and
// create its -wal and -shm at the file's own mode, which then stop the next launch even once
// the file is writable again; such a file is read from a copy instead.
std::string ReadOnlyProblem(const fs::path& file) {
    // One it cannot even read is for the open to report.
    if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0)
        return {};
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0)
        return {};
    const int err = errno;
    if (err != EACCES && err != EROFS && err != EPERM)
        return {};
    return std::string("file is read-only (") + std::strerror(err) + ")";
}

// Runs a statement that returns at most one interesting row and hands back its first column
// as text (empty when there is no row). Sets `code` to the SQLite result on failure.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (code != SQLITE_OK)
        return std::nullopt;
    std::string text;
    code = sqlite3_step(stmt);
    if (code == SQLITE_ROW) {
        if (auto* t = sqlite3_column_text(stmt, 0))
            text = reinterpret_cast<const char*>(t);
        code = SQLITE_OK;
    } else if (code == SQLITE_DONE) {
        code = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (code != SQLITE_OK)
        return std::nullopt;
    return text;
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, sqlite3_column_bytes(stmt, column)) : std::string();
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// Renames the store and its -wal/-shm to "<name>.damaged-<time>[-n]" (the companions keep
// their suffix after the new name, so the set still opens together for a rescue).
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = ".damaged-" + TimeStamp();
    fs::path target;
    for (int n = 1;; ++n) {
        target = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(target, ec) && !fs::exists(WithSuffix(target, "-wal"), ec))
            break;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = WithSuffix(file, companion);
        if (!fs::exists(from, ec))
            continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            // A stale WAL next to a fresh store could be replayed into it, so do not go on.
            error = "moved it to " + target.string() + " but not its " + companion + " file (" +
                    ec.message() + ")";
            return std::nullopt;
        }
    }
    return target;
}

// An integer value as the game can hold it. The file may hold a 64-bit number (or, written by
// another program, a fraction or text) where a 32-bit one is expected; truncating it could turn
// 4294967296 into 0, so it is brought to the nearest value instead, and said once.
int ColumnInt(sqlite3_stmt* stmt, int column, const std::string& key, const fs::path& file,
              bool& repaired) {
    repaired = false;
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    int64_t value = 0;
    std::string held;
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            value = sqlite3_column_int64(stmt, column);
            held = std::to_string(value);
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(stmt, column);
            value = std::isnan(d) ? 0 : d < kMin ? kMin : d > kMax ? kMax : static_cast<int64_t>(d);
            held = fmt::format("{}", d);
            if (value == d)
                return static_cast<int>(value);
            break;
        }
        default: held = Quoted(ColumnString(stmt, column)); break;
    }
    if (value >= kMin && value <= kMax && sqlite3_column_type(stmt, column) == SQLITE_INTEGER)
        return static_cast<int>(value);
    const int clamped = static_cast<int>(std::clamp(value, kMin, kMax));
    Log::Warn("Preferences file {}: key {} holds {}, not a 32-bit whole number; read as {}",
              Printable(file.string()), Quoted(key), held, clamped);
    repaired = true;
    return clamped;
}

std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenCopyInMemory(const fs::path& file) {
    auto store = OpenInMemory();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return store;
    if (!store->ReadCopy(file)) {
        store = OpenInMemory();
        Log::Error("Preferences file {} cannot be read; this run starts from a fresh save",
                   Printable(file.string()));
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    auto store = OpenInMemory();
    constexpr const char* kMemoryOnly = "progress will not be saved this run";
    const std::string name = Printable(file.string());
    // A file this run may not write is still the player's progress: it is played from what
    // could be read, and the line says which of the two it is.
    auto leftAsItIs = [&](const std::string& reason) {
        const bool read = store->ReadCopy(file);
        Log::Error("Preferences file {} cannot be {} ({}); it is left as it is, {}{}", name,
                   read ? "saved to" : "opened now", reason,
                   read ? "its values are read, but " : "and ", kMemoryOnly);
        return std::move(store);
    };

    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("Preferences file {}: cannot create its folder ({}); {}", name, ec.message(),
                   kMemoryOnly);
        return store;
    }
    if (std::string problem = ReadOnlyProblem(file); !problem.empty())
        return leftAsItIs(problem);
    if (std::string problem = CompanionProblem(file); !problem.empty())
        return leftAsItIs(problem);

    // A store cut short before its first page was written holds nothing to rescue, but the
    // player should still hear why their saves are gone.
    const std::uintmax_t size = fs::is_regular_file(file, ec) ? fs::file_size(file, ec) : 0;
    std::unique_ptr<OpenFailure> failure;
    if (!ec && size == 0 && fs::is_regular_file(file, ec)) {
        Log::Warn(
            "Preferences file {} is empty (0 bytes), so it holds no saves; starting a "
            "fresh store in its place",
            name);
    } else if (!ec && size > 0 && size < kHeaderBytes) {
        failure = std::make_unique<OpenFailure>(OpenFailure{
            true, "it is only " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
                      " long, too short to hold any saves"});
    }
    if (!failure)
        failure = store->Attach(file);
    if (!failure) {
        store->SaveRepairs();
        return store;
    }
    if (!failure->fileAtFault || !fs::is_regular_file(file, ec)) {
        if (fs::is_regular_file(file, ec))
            return leftAsItIs(failure->reason);
        Log::Error("Preferences file {} cannot be opened now ({}); it is left as it is, and {}",
                   name, failure->reason, kMemoryOnly);
        return store;
    }

    std::string moveError;
    auto movedTo = MoveAside(file, moveError);
    if (!movedTo) {
        Log::Error("Preferences file {} is damaged ({}) and could not be moved aside ({}); {}",
                   name, failure->reason, moveError, kMemoryOnly);
        return store;
    }
    if (auto again = store->Attach(file)) {
        Log::Error(
            "Preferences file {} is damaged ({}); moved it to {}, but a fresh store could not "
            "be created ({}); {}",
            name, failure->reason, Printable(movedTo->string()), again->reason, kMemoryOnly);
        return store;
    }
    Log::Error("Preferences file {} is damaged ({}); moved it to {} and started a fresh store",
               name, failure->reason, Printable(movedTo->string()));
    return store;
}

bool PreferenceStore::ReadCopy(const fs::path& file) {
    // A private folder, so the copy and the -wal/-shm SQLite makes for it are nobody else's.
    std::string pattern = (fs::temp_directory_path() / "tollberry-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return false;
    const fs::path folder = pattern;
    const fs::path copy = folder / "prefs.db";
    std::error_code ec;
    fs::copy_file(file, copy, ec);
    bool read = false;
    if (!ec) {
        // Committed values that never reached the main file live in the -wal.
        std::error_code walError;
        if (fs::exists(WithSuffix(file, "-wal"), walError))
            fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(copy, "-wal"), walError);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, walError);
        fs::permissions(WithSuffix(copy, "-wal"), fs::perms::owner_read | fs::perms::owner_write,
                        walError);
        // Its lines name the player's file, not the copy.
        shownAs_ = file;
        read = !Attach(copy);
        shownAs_.clear();
        if (read) {
            auto values = std::move(values_);
            Detach();
            values_ = std::move(values);
        }
    }
    repairs_.clear();
    fs::remove_all(folder, ec);
    return read;
}

void PreferenceStore::SaveRepairs() {
    if (repairs_.empty())
        return;
    Batch batch(*this);
    for (auto& [key, value] : std::exchange(repairs_, {}))
        Set(key, value);
}

std::unique_ptr<PreferenceStore::OpenFailure> PreferenceStore::Attach(const fs::path& file) {
    auto fail = [&](int code, std::string reason) {
        Detach();
        return std::make_unique<OpenFailure>(OpenFailure{FileAtFault(code), std::move(reason)});
    };
    auto failSql = [&](int code) { return fail(code, Describe(db_, code)); };

    int code =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return failSql(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);

    // Reading the whole file once is cheap at this size and catches a damaged page before the
    // game trusts any value from it.
    // integrity_check, not quick_check: only the full check finds rows out of key order, which
    // make a key read as missing and a second row of it be written.
    auto check = QueryText(db_, "PRAGMA integrity_check(1)", code);
    if (!check)
        return failSql(code);
    if (*check != "ok") {
        // The report comes in lines and may quote names from the file; the log wants one line.
        std::replace(check->begin(), check->end(), '\n', ' ');
        return fail(SQLITE_CORRUPT, "integrity check failed: " + Printable(*check));
    }
    if (sqlite3_db_readonly(db_, "main") == 1)
        return fail(SQLITE_READONLY, "file is read-only");

    // Everything up to the journal-mode switch only reads, so a file that turns out not to be
    // ours is moved aside exactly as it was found.
    auto tables = QueryText(db_, "SELECT count(*) FROM sqlite_master", code);
    if (!tables)
        return failSql(code);
    const bool fresh = *tables == "0";
    if (!fresh) {
        auto appId = QueryText(db_, "PRAGMA application_id", code);
        if (!appId)
            return failSql(code);
        if (*appId != std::to_string(kApplicationId)) {
            return fail(SQLITE_NOTADB, "a database, but not a preference store");
        }
        auto version = QueryText(db_, "PRAGMA user_version", code);
        if (!version)
            return failSql(code);
        if (*version != std::to_string(kSchemaVersion)) {
            return fail(SQLITE_NOTADB,
                        "store format version " + Printable(*version) + " is not known");
        }
        if (auto failure = LoadValues(file))
            return failure;
    }

    auto mode = QueryText(db_, "PRAGMA journal_mode=WAL", code);
    if (!mode)
        return failSql(code);
    if (*mode != "wal") {
        Log::Warn("Preferences file {}: journal mode is {}, not wal", Printable(file.string()),
                  Printable(*mode));
    }
    // NORMAL in WAL mode: a committed write is in the OS's hands before it returns, so a process
    // crash cannot lose it; only a power cut can drop the last few.
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failSql(sqlite3_errcode(db_));
    }
    if (fresh) {
        const std::string create = std::string("BEGIN; ") + kCreateSchema +
                                   "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                   "; COMMIT;";
        if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            return failSql(sqlite3_errcode(db_));
        }
    }

    const char* upsert =
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, upsert},
        {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"}};
    for (auto [stmt, sql] : statements) {
        code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (code != SQLITE_OK)
            return failSql(code);
    }
    sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
    file_ = file;
    return nullptr;
}

std::unique_ptr<PreferenceStore::OpenFailure> PreferenceStore::LoadValues(const fs::path& opened) {
    const fs::path& file = shownAs_.empty() ? opened : shownAs_;
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    if (code != SQLITE_OK) {
        std::string reason = "wrong layout: " + Describe(db_, code);
        Detach();
        return std::make_unique<OpenFailure>(OpenFailure{true, std::move(reason)});
    }
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string key = ColumnString(rows, 0);
        const int tag = sqlite3_column_int(rows, 1);
        const int held = sqlite3_column_type(rows, 2);
        // Another program may have written a value under the wrong type tag; it is read as
        // best it can be, and said, so a setting that seems to forget itself can be traced.
        auto wrongTag = [&](const char* readAs) {
            Log::Warn("Preferences file {}: key {} is tagged {} but holds {}; read as {}",
                      Printable(file.string()), Quoted(key), tag == kFloat ? "a float" : "text",
                      held == SQLITE_TEXT   ? "text"
                      : held == SQLITE_BLOB ? "bytes"
                                            : "a number",
                      readAs);
        };
        switch (tag) {
            case kInt: {
                bool repaired = false;
                const int value = ColumnInt(rows, 2, key, file, repaired);
                values_[key] = value;
                if (repaired)
                    repairs_.emplace_back(key, value);
                break;
            }
            case kFloat:
                if (held != SQLITE_FLOAT && held != SQLITE_INTEGER)
                    wrongTag("0");
                values_[key] = static_cast<float>(sqlite3_column_double(rows, 2));
                break;
            case kString:
                if (held != SQLITE_TEXT)
                    wrongTag("its text");
                values_[key] = ColumnString(rows, 2);
                break;
            default:
                Log::Warn("Preferences file {}: key {} has the unknown type tag {}; read as text",
                          Printable(file.string()), Quoted(key), tag);
                values_[key] = ColumnString(rows, 2);
        }
    }
    sqlite3_finalize(rows);
    if (code == SQLITE_DONE)
        return nullptr;
    std::string reason = Describe(db_, code);
    Detach();
    return std::make_unique<OpenFailure>(OpenFailure{FileAtFault(code), std::move(reason)});
}

void PreferenceStore::Detach() {
    for (sqlite3_stmt** stmt : {&upsert_, &deleteKey_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ && file_.empty()) {
        // Closing a file we have not accepted must not checkpoint its WAL into it: the WAL may
        // hold the newest values and the main file may be the damaged part.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
    values_.clear();
    repairs_.clear();
}

PreferenceStore::~PreferenceStore() {
    if (db_ && HasUnsavedChanges())
        SaveBeforeClose();
    Detach();
}

void PreferenceStore::SaveBeforeClose() {
    const std::string name = Printable(file_.string());
    const bool busy = IsBusy(lastFailure_);
    // A busy file is usually let go within moments: the game waits for it, for a bounded
    // while and saying so, rather than lose the run's progress on the way out.
    if (busy) {
        Log::Warn("Preferences file {} is busy; waiting up to {} s to save {} change(s)", name,
                  CLOSE_WAIT_MS / 1000, pending_.size() + (pendingDeleteAll_ ? 1 : 0));
    }
    sqlite3_busy_timeout(db_, busy ? CLOSE_WAIT_MS : kCloseBusyTimeoutMs);
    if (Flush()) {
        Log::Info("Preferences file {}: the kept changes are saved", name);
        return;
    }
    Log::Error("Preferences file {}: {} change(s) of this run were not saved ({}): {}", name,
               pending_.size() + (pendingDeleteAll_ ? 1 : 0),
               IsBusy(lastFailure_) ? "it stayed busy" : Describe(db_, lastFailure_),
               PendingKeys());
}

std::string PreferenceStore::PendingKeys() const {
    constexpr size_t kShown = 24;
    std::string keys = pendingDeleteAll_ ? "(every value deleted)" : "";
    size_t shown = 0;
    for (const auto& [key, value] : pending_) {
        if (shown++ == kShown) {
            keys += fmt::format(" and {} more", pending_.size() - kShown);
            break;
        }
        keys += (keys.empty() ? "" : ", ") + Quoted(key);
    }
    return keys;
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store) { ++store_.batchDepth_; }

PreferenceStore::Batch::~Batch() {
    if (--store_.batchDepth_ == 0 && store_.db_ && store_.HasUnsavedChanges())
        store_.FlushPending();
}

PreferenceStore& PreferenceStore::Current() {
    auto& current = CurrentSlot();
    if (!current)
        current = OpenInMemory();
    return *current;
}

void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    CurrentSlot() = std::move(store);
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string PreferenceStore::GetString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void PreferenceStore::Set(const std::string& key, Value value) {
    if (db_) {
        if (batchDepth_ > 0) {
            pending_.insert_or_assign(key, value);
        } else if (pending_.empty() && !pendingDeleteAll_) {
            BindUpsert(key, value);
            if (Write(upsert_, key))
                pending_.emplace(key, value);
        } else {
            pending_.insert_or_assign(key, value);
            FlushPending();
        }
    }
    // The mirror takes the value even if the file refused it, so the rest of this run still
    // reads back what it wrote.
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
}

void PreferenceStore::BindUpsert(const std::string& key, const Value& value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (db_) {
        if (batchDepth_ > 0) {
            pending_.insert_or_assign(key, std::nullopt);
        } else if (pending_.empty() && !pendingDeleteAll_) {
            sqlite3_bind_text(deleteKey_, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_STATIC);
            if (Write(deleteKey_, key))
                pending_.emplace(key, std::nullopt);
        } else {
            pending_.insert_or_assign(key, std::nullopt);
            FlushPending();
        }
    }
    values_.erase(key);
}

void PreferenceStore::DeleteAll() {
    if (db_) {
        pending_.clear();
        pendingDeleteAll_ = batchDepth_ > 0;
        if (!pendingDeleteAll_ && Write(deleteAll_, ""))
            pendingDeleteAll_ = true;
    }
    values_.clear();
}

bool PreferenceStore::Flush() {
    if (db_ && (!pending_.empty() || pendingDeleteAll_))
        FlushPending();
    return pending_.empty() && !pendingDeleteAll_;
}

void PreferenceStore::FlushPending() {
    // One transaction, so the kept changes land together or not at all and keep their order
    // (a delete-all first, then the newest value of each key).
    const std::string first = pending_.empty() ? std::string() : pending_.begin()->first;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        NoteRefused(sqlite3_extended_errcode(db_), first);
        return;
    }
    bool ok = !pendingDeleteAll_ || Step(deleteAll_) == SQLITE_DONE;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        if (it->second) {
            BindUpsert(it->first, *it->second);
            ok = Step(upsert_) == SQLITE_DONE;
        } else {
            sqlite3_bind_text(deleteKey_, 1, it->first.data(), static_cast<int>(it->first.size()),
                              SQLITE_STATIC);
            ok = Step(deleteKey_) == SQLITE_DONE;
        }
    }
    int code = ok ? sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) : SQLITE_ERROR;
    if (ok && code == SQLITE_OK) {
        if (writeFailing_ || writeBusy_)
            Log::Info("Preferences file {}: the kept changes are saved", Printable(file_.string()));
        pending_.clear();
        pendingDeleteAll_ = false;
        writeFailing_ = false;
        writeBusy_ = false;
        lastFailure_ = 0;
        return;
    }
    code = sqlite3_extended_errcode(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    NoteRefused(code, first);
}

void PreferenceStore::NoteRefused(int code, const std::string& key) {
    lastFailure_ = code;
    const std::string name = Printable(file_.string());
    if (IsBusy(code)) {
        // Another program holds the file. Waiting would stall the frame; the change is kept
        // and goes in with the next write that finds the file free, or when the store closes.
        if (!writeBusy_) {
            writeBusy_ = true;
            Log::Warn(
                "Preferences file {} is busy (another program is using it); changes are "
                "kept and saved once it is free",
                name);
        }
        return;
    }
    if (!writeFailing_) {
        // A full disk fails every write: the change and every later one are kept and tried
        // again, and the close names any that never made it. One line per spell.
        writeFailing_ = true;
        Log::Error(
            "Preferences file {}: could not save{}{} ({}); it and later changes are kept and "
            "tried again",
            name, key.empty() ? " the changes" : " key ", Quoted(key), Describe(db_, code));
    }
}

int PreferenceStore::Step(sqlite3_stmt* stmt) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return code;
}

bool PreferenceStore::Write(sqlite3_stmt* stmt, const std::string& key) {
    const int code = Step(stmt);
    if (code == SQLITE_DONE) {
        writeFailing_ = false;
        writeBusy_ = false;
        lastFailure_ = 0;
        return false;
    }
    NoteRefused(code, key);
    return true;
}

}  // namespace engine
