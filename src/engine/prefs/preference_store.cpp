#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

// Why a file could not be used. `fileAtFault` is true when the file itself is bad (not a
// database, corrupt, someone else's, unreadable), which is the only case where we move it aside.
// A busy, read-only or out-of-memory failure says nothing against the file's contents, so it is
// left alone for the next run to pick up.
struct PreferenceStore::OpenFailure {
    bool fileAtFault;
    std::string reason;
};

namespace {

// Marks the file as ours ("Tolb"), so a foreign database at our path is not mistaken for a store.
constexpr int kApplicationId = 0x546f6c62;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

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
        case SQLITE_CORRUPT:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return true;
        default: return false;
    }
}

std::string Describe(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text.empty() ? sqlite3_errstr(code) : text;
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

std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    auto store = OpenInMemory();
    constexpr const char* kMemoryOnly =
        "running with in-memory preferences, nothing will be saved this run";

    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("Preferences file {}: cannot create its folder ({}); {}", file.string(),
                   ec.message(), kMemoryOnly);
        return store;
    }

    auto failure = store->Attach(file);
    if (!failure)
        return store;
    if (!failure->fileAtFault || !fs::is_regular_file(file, ec)) {
        Log::Error("Preferences file {} could not be opened ({}); {}", file.string(),
                   failure->reason, kMemoryOnly);
        return store;
    }

    std::string moveError;
    auto movedTo = MoveAside(file, moveError);
    if (!movedTo) {
        Log::Error("Preferences file {} is damaged ({}) and could not be moved aside ({}); {}",
                   file.string(), failure->reason, moveError, kMemoryOnly);
        return store;
    }
    if (auto again = store->Attach(file)) {
        Log::Error(
            "Preferences file {} is damaged ({}); moved it to {}, but a fresh store could not "
            "be created ({}); {}",
            file.string(), failure->reason, movedTo->string(), again->reason, kMemoryOnly);
        return store;
    }
    Log::Error("Preferences file {} is damaged ({}); moved it to {} and started a fresh store",
               file.string(), failure->reason, movedTo->string());
    return store;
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
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Reading the whole file once is cheap at this size and catches a damaged page before the
    // game trusts any value from it.
    auto check = QueryText(db_, "PRAGMA quick_check(1)", code);
    if (!check)
        return failSql(code);
    if (*check != "ok") {
        // The report comes in lines; the log wants one.
        std::replace(check->begin(), check->end(), '\n', ' ');
        return fail(SQLITE_CORRUPT, "integrity check failed: " + *check);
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
            return fail(SQLITE_NOTADB, "store format version " + *version + " is not known");
        }
        if (auto failure = LoadValues())
            return failure;
    }

    auto mode = QueryText(db_, "PRAGMA journal_mode=WAL", code);
    if (!mode)
        return failSql(code);
    if (*mode != "wal") {
        Log::Warn("Preferences file {}: journal mode is {}, not wal", file.string(), *mode);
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
    file_ = file;
    return nullptr;
}

std::unique_ptr<PreferenceStore::OpenFailure> PreferenceStore::LoadValues() {
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    if (code != SQLITE_OK) {
        std::string reason = "wrong layout: " + Describe(db_, code);
        Detach();
        return std::make_unique<OpenFailure>(OpenFailure{true, std::move(reason)});
    }
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string key = ColumnString(rows, 0);
        switch (sqlite3_column_int(rows, 1)) {
            case kInt: values_[key] = sqlite3_column_int(rows, 2); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(rows, 2)); break;
            default: values_[key] = ColumnString(rows, 2);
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
}

PreferenceStore::~PreferenceStore() { Detach(); }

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
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        Write(upsert_, "save", key);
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

void PreferenceStore::DeleteKey(const std::string& key) {
    if (db_) {
        sqlite3_bind_text(deleteKey_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        Write(deleteKey_, "delete", key);
    }
    values_.erase(key);
}

void PreferenceStore::DeleteAll() {
    if (db_)
        Write(deleteAll_, "delete all values", "");
    values_.clear();
}

void PreferenceStore::Write(sqlite3_stmt* stmt, const char* action, const std::string& key) {
    int code = sqlite3_step(stmt);
    if (code == SQLITE_DONE) {
        writeFailing_ = false;
    } else if (!writeFailing_) {
        // A full disk fails every write; one line per spell of failures is enough to see it.
        writeFailing_ = true;
        Log::Error("Preferences file {}: could not {}{}{} ({}); the change holds for this run only",
                   file_.string(), action, key.empty() ? "" : " key ", key, Describe(db_, code));
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

}  // namespace engine
