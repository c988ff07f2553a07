#pragma once
// The key-value preference store: integers, floats and text under string keys, kept across
// launches in a SQLite file.
//
// Reads come from an in-memory mirror loaded when the store opens, so they cost a hash lookup.
// Every write goes through to SQLite (autocommit, WAL, synchronous=NORMAL) before it returns,
// so a value that was set survives the process being killed right afterwards. Writes that
// belong together go in a Batch: one transaction, so a kill leaves all of them or none. The
// one exception is a file that refuses a write: another program holding it locked (a write
// never waits for it, that would stall the frame) or a full disk. The change is kept in memory
// and saved, in order and in one transaction, with the next write that finds the file willing,
// on Flush (the window calls it about once a second) or when the store closes, which waits a
// bounded while for a busy file and names every change it could not save. Until then the
// mirror already reads it back; only a kill during that spell can lose it.
//
// Values are typed: a key holds one type at a time, and reading it as another type gives the
// caller's default. Writing a key with another type replaces both value and type.
//
// The store is used from the main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
  public:
    // Opens or creates the store at `file`, creating its parent folders. Only a file proven
    // damaged (not a database, a failed integrity check, not our layout, too short to be one)
    // is reported in one error line and renamed to "<name>.damaged-<time>" with its -wal/-shm
    // companions, never deleted, and a fresh store is started in its place. A file that cannot
    // be used right now (permission denied, too many open files, read-only, busy, a -wal/-shm
    // left by another user) is left untouched: the store returned lives in memory only, holding
    // every value that could be read from a private copy of the file, and one error line says
    // why and that progress will not be saved this run. An empty file is said so and started
    // afresh. Never returns null.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> OpenInMemory();
    // An in-memory store that starts with what `file` holds, read from a private copy: nothing
    // is written to it or created beside it, so a scratch run may start from a player's saves
    // (or a prepared one) while the game itself runs on them. No file: an empty store. A file
    // that cannot be read: an empty store and one error line saying so.
    static std::unique_ptr<PreferenceStore> OpenCopyInMemory(const std::filesystem::path& file);

    // The process-wide store. Until SetCurrent is called this is an in-memory store created on
    // first use, so code under test needs no file. SetCurrent(nullptr) goes back to that.
    // References taken from Current() are invalidated by SetCurrent.
    static PreferenceStore& Current();
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);

    // Writes made while a Batch lives are saved together, in one transaction, when the
    // outermost one ends; reads see them at once. Batches nest.
    class Batch {
      public:
        explicit Batch(PreferenceStore& store = Current());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PreferenceStore& store_;
    };

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Saves the changes kept while the file refused them; true when none are left.
    bool Flush();
    // Changes the file refused (busy, full) and not yet saved.
    bool HasUnsavedChanges() const { return !pending_.empty() || pendingDeleteAll_; }
    // How long closing the store waits for a busy file before giving up on what it kept.
    static constexpr int CLOSE_WAIT_MS = 10000;

    // False for an in-memory store, including the fallback after a failed open.
    bool IsPersistent() const { return db_ != nullptr; }
    // The file behind the store; empty when in memory.
    const std::filesystem::path& File() const { return file_; }

  private:
    using Value = std::variant<int, float, std::string>;

    struct OpenFailure;

    PreferenceStore() = default;
    // Opens `file`, checks it is a sound store of ours and loads the mirror. On failure the
    // store is left in memory and the reason is returned for the caller to report.
    std::unique_ptr<OpenFailure> Attach(const std::filesystem::path& file);
    std::unique_ptr<OpenFailure> LoadValues(const std::filesystem::path& file);
    // Loads the values of a file this run cannot write, from a private copy of it (and of its
    // -wal), so nothing is created or changed next to it. False when it cannot be read.
    bool ReadCopy(const std::filesystem::path& file);
    // Writes back the values that were read as something else than the file held.
    void SaveRepairs();
    void Detach();
    void Set(const std::string& key, Value value);
    void BindUpsert(const std::string& key, const Value& value);
    // Runs a prepared statement once and readies it for the next; answers SQLite's code.
    int Step(sqlite3_stmt* stmt);
    // Runs a prepared write; logs when the file refuses it (once per spell of failures).
    // True when the file refused it and the caller must keep the change for a later try.
    bool Write(sqlite3_stmt* stmt, const std::string& key);
    void FlushPending();
    // Says once per spell why the file refuses writes; `key` is the first change it refused.
    void NoteRefused(int code, const std::string& key);
    // The keys of the changes kept, for a line that says what was not saved.
    std::string PendingKeys() const;
    // The close: waits a bounded while for a busy file, then names what could not be saved.
    void SaveBeforeClose();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    // Changes the file was too busy to take, newest per key (empty: a delete).
    std::map<std::string, std::optional<Value>> pending_;
    bool pendingDeleteAll_ = false;
    bool writeFailing_ = false;
    bool writeBusy_ = false;
    int lastFailure_ = 0;
    int batchDepth_ = 0;
    // The file a private copy stands for, named in the lines its reading logs.
    std::filesystem::path shownAs_;
    // Integer values read as the nearest the game can hold, to be written back once open.
    std::vector<std::pair<std::string, int>> repairs_;
};

}  // namespace engine
