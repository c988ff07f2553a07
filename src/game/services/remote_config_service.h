#pragma once
// Our remote-configuration service: fetches a JSON document of remote values (an object of
// name -> number, true/false or text) from an http(s) URL or a local file, on a worker thread.
// Fetched values wait until activated; activated values, and the fetched document with its
// ETag (so the next fetch can be answered "not modified"), are kept in a cache file in the data
// folder for the next run. Everything but the transfer itself runs on the main thread.
#include "game/services/background_job.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QuillfenSDK {

enum class LastFetchStatus { Pending, Success, Failure };
// Why the last fetch failed; None is a failure with no reason given (no source set).
enum class FetchFailureReason { None, Throttled, Error };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::None;
    std::chrono::system_clock::time_point fetchTime{};
    std::chrono::system_clock::time_point throttledEndTime{};
    // Why the last fetch failed, in one line; empty when it did not, or gave no reason.
    std::string problem;
};

enum class ValueSource { Remote, Default };

struct RemoteValue {
    nlohmann::json value;  // a number, a bool or a string
    ValueSource source = ValueSource::Remote;
};

// What a worker brings back from one fetch; turned into service state on the main thread.
struct FetchResult {
    enum class Kind { NoSource, Document, NotModified, Throttled, Failed } kind = Kind::NoSource;
    std::map<std::string, nlohmann::json> values;
    std::string etag;
    // The wait a throttle asked for; -1: none given; -2: the hold already known, nothing new.
    double retryAfterSeconds = -1.0;
    std::string problem;                // why it failed
    std::vector<std::string> refusals;  // values left out of the document, one line each
};

class RemoteConfigService {
  public:
    struct Limits {
        double timeLimitSeconds = 10.0;
        size_t maxBytes = 256 * 1024;
    };

    // source: http(s) URL, file:// URL or a file path; empty fetches nothing. cacheFile empty:
    // nothing is kept between runs.
    RemoteConfigService(std::string source, Limits limits, std::filesystem::path cacheFile);

    // Starts a fetch on a worker; with no source, or while a throttle from the server lasts,
    // the answer is ready at once. A fetch already running is cancelled first.
    void FetchAsync();
    // A fetch that does not ask anyone: ready at once as a failure with no reason given.
    void HoldFetch();
    bool FetchReady() const;
    // Main thread, once FetchReady(): applies the result and answers whether the fetch
    // faulted (every failure does; a document or "not modified" does not).
    bool CompleteFetch();

    // Makes the fetched values the active ones; false when nothing new was fetched.
    bool Activate();
    const FetchInfo& Info() const { return info_; }

    // In-service defaults, answered for names with no activated value.
    void SetDefaults(const std::map<std::string, nlohmann::json>& defaults);
    // The active value of name, else its registered default, else nothing: the service holds
    // no value for it.
    std::optional<RemoteValue> GetValue(const std::string& name) const;
    const std::string& Source() const { return source_; }

    // The transfer and the document check, as the worker runs them (tests call it directly).
    static FetchResult Fetch(const std::string& source, const std::string& etag,
                             const Limits& limits, const std::atomic<bool>& cancel);
    // The document check: an object of scalars, within the size limit.
    static FetchResult ParseDocument(const std::string& text, size_t maxBytes);

  private:
    void LoadCache();
    void SaveCache() const;

    std::string source_;
    Limits limits_;
    std::filesystem::path cacheFile_;
    BackgroundJob<FetchResult> job_;
    std::optional<FetchResult> immediate_;
    FetchInfo info_;
    std::map<std::string, nlohmann::json> fetched_;
    bool fetchedUnactivated_ = false;
    std::string fetchedEtag_;
    std::map<std::string, nlohmann::json> active_;
    std::map<std::string, nlohmann::json> defaults_;
};

}  // namespace QuillfenSDK
