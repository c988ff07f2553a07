#pragma once
// The durable log of every analytics and attribution event: an SQLite file in the data folder.
// An append is committed before it returns, so an event the game reported is never lost to a
// crash: WAL with synchronous=NORMAL puts the commit in the log file (the system's cache of it)
// before returning, which survives the game being killed or crashing at any point. What it does
// not promise is the last few events across a power cut or a system crash, which would take a
// disk flush per event (over ten times the cost); the log is flushed at each checkpoint. Events
// carry a unique id, so a collector that receives one twice (sent, then the game killed before it
// marked it sent) can drop the repeat. The store is bounded: past its limit the oldest events are
// dropped and one "events_dropped" event says how many.
//
// The game appends on the main thread; the sender reads and marks on its own connection.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace QuillfenSDK {

struct StoredEvent {
    int64_t seq = 0;
    std::string id;
    std::string service;
    std::string name;
    // In the order the parameters were raised: a record such as "ad_impression" is read by it.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    int64_t timeMs = 0;  // since the epoch, UTC
    std::string session;
    bool sent = false;
    // Kept on the machine for good by the player's privacy answer; never posted.
    bool withheld = false;
};

class EventStore {
  public:
    static constexpr const char* FILE_NAME = "events.db";

    // Opens or creates the store. A file that is not a sound event store (not a database, a
    // failed integrity check, 1 to 99 bytes, another program's) is reported in one line, set
    // aside as "<name>.damaged-<time>" (never deleted) and a fresh one started; a
    // sound file that cannot be opened now is left alone and the store lives in memory for the
    // run (one line says so). Never returns null.
    static std::unique_ptr<EventStore> Open(const std::filesystem::path& file,
                                            size_t maxEvents = 100000);
    static std::unique_ptr<EventStore> OpenInMemory(size_t maxEvents = 100000);
    // A second connection to a sound store (the sender's); null when it cannot be had. With
    // `check` the whole file is checked first and a damaged one refused with the reason.
    static std::unique_ptr<EventStore> OpenExisting(const std::filesystem::path& file,
                                                    std::string* error, bool check = false);

    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Appends and commits; answers the event's id. An append the file refuses is kept in
    // memory and written with the next one that succeeds.
    std::string Append(const std::string& service, const std::string& name,
                       const nlohmann::ordered_json& params, const std::string& session);

    // Events in the order they were appended, optionally of one service and from a time on.
    std::vector<StoredEvent> Query(const std::optional<std::string>& service,
                                   std::optional<int64_t> sinceMs) const;
    // The oldest unsent events with a seq past afterSeq. Reading from the start passes every
    // event kept after it was sent; the sender reads on from the last seq it marked.
    std::vector<StoredEvent> Unsent(size_t limit, int64_t afterSeq = 0) const;
    bool MarkSent(const std::vector<int64_t>& seqs);
    // Never to be posted (a privacy decline): out of Unsent, shown as withheld.
    bool MarkWithheld(const std::vector<int64_t>& seqs);
    int64_t Count() const;
    // Folds the write-ahead log into the database file (a worker's job: it syncs to disk).
    bool Checkpoint();
    // Appends kept back while the file was busy.
    size_t PendingCount() const { return pending_.size(); }
    // True while the append of that id is one of them.
    bool IsPending(const std::string& id) const;

    bool IsPersistent() const { return !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }
    // The id format: 32 hex digits of a random version-4 UUID, with dashes.
    static std::string NewId(std::mt19937_64& random);
    // One line of newline-delimited JSON, as the sender posts it to any collector:
    //   {"v":2,"id","device","seq","service","name","params","time","session"}
    // "params" is the parameters' JSON object as text, so a column store reads it into one
    // text column (an object there needs a schema per event); "seq" is the device's own order
    // and "device" its install id. "v" rises whenever a field changes meaning or goes.
    static constexpr int ROW_VERSION = 2;
    static std::string ToJsonLine(const StoredEvent& event, const std::string& device = "");
    static std::string FormatTime(int64_t timeMs);

  private:
    EventStore() = default;
    bool Prepare(std::string* error);
    void MakeAppender();
    bool Insert(const std::string& id, const std::string& service, const std::string& name,
                const std::string& params, int64_t timeMs, const std::string& session);
    void DropOldest();
    std::vector<StoredEvent> Read(sqlite3_stmt* stmt) const;
    bool Mark(const std::vector<int64_t>& seqs, int state);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
    sqlite3_stmt* unsent_ = nullptr;
    sqlite3_stmt* markSent_ = nullptr;
    size_t maxEvents_ = 100000;
    int64_t count_ = 0;
    std::mt19937_64 random_;
    struct Pending {
        std::string id, service, name, params;
        int64_t timeMs;
        std::string session;
    };
    std::vector<Pending> pending_;
    bool writeFailing_ = false;
};

}  // namespace QuillfenSDK
