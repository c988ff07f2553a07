/*
 * Carries remote values from a server or file to the game in stages: a FetchResult, then fetched_,
 * then active_, which GetValue answers from before the defaults. FetchAsync starts a transfer on
 * job_ or leaves a ready answer in immediate_; the caller polls FetchReady, then CompleteFetch
 * applies the result and Activate promotes it. The worker runs the static Fetch on copies and
 * hands back a result, so it touches no member. The constructor restores the cached state, and
 * SaveCache writes it back after a new document, a new hold or an activation.
 */
#include "game/services/remote_config_service.h"

#include "game/services/http_client.h"
#include "game/services/http_policy.h"
#include "game/services/qf_utils.h"
#include "game/services/safe_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace QuillfenSDK {

namespace {

using Clock = std::chrono::system_clock;

bool IsHttp(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Called only for values ParseDocument refuses, so the last text also covers a number that is not
// finite.
std::string KindOf(const nlohmann::json& v) {
    if (v.is_object())
        return "an object";
    if (v.is_array())
        return "a list";
    if (v.is_null())
        return "null";
    return "not a number, true/false or text";
}

FetchResult Failed(std::string problem) {
    FetchResult r;
    r.kind = FetchResult::Kind::Failed;
    r.problem = std::move(problem);
    return r;
}

FetchResult FetchFile(const std::string& source, const RemoteConfigService::Limits& limits) {
    const std::filesystem::path file =
        std::filesystem::path(source.rfind("file://", 0) == 0 ? source.substr(7) : source);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return Failed("cannot read " + file.string() + ": " + ec.message());
    if (size > limits.maxBytes)
        return Failed(fmt::format("{} is {} bytes, over the {} byte limit", file.string(), size,
                                  limits.maxBytes));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets the fail state without end-of-file, and is reported here instead of
    // reaching the parser as an empty text.
    if (!in.good() && !in.eof())
        return Failed("cannot read " + file.string());
    return RemoteConfigService::ParseDocument(text.str(), limits.maxBytes);
}

}  // namespace

RemoteConfigService::RemoteConfigService(std::string source, Limits limits,
                                         std::filesystem::path cacheFile)
    : source_(std::move(source)), limits_(limits), cacheFile_(std::move(cacheFile)) {
    // Runs after source_ and cacheFile_ are set, since LoadCache compares the cached source with
    // source_. From here on GetValue can answer with values activated in an earlier run.
    LoadCache();
}

FetchResult RemoteConfigService::ParseDocument(const std::string& text, size_t maxBytes) {
    if (text.size() > maxBytes)
        return Failed(
            fmt::format("the document is {} bytes, over the {} byte limit", text.size(), maxBytes));
    std::string problem;
    auto doc = SafeJson::Parse(text, &problem);
    if (!doc)
        return Failed("the document is not JSON: " + problem);
    if (!doc->is_object())
        return Failed("the document is not a JSON object of remote values");
    FetchResult r;
    r.kind = FetchResult::Kind::Document;
    // One unusable value does not sink the document: it is left out and noted. The notes travel in
    // the result because this may run on the worker; CompleteFetch logs them.
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const nlohmann::json& v = it.value();
        const bool finite = !v.is_number_float() || std::isfinite(v.get<double>());
        if ((v.is_number() && finite) || v.is_boolean() || v.is_string())
            r.values[it.key()] = v;
        else
            r.refusals.push_back(fmt::format("remote value {} is {}; left out",
                                             SafeJson::Quote(it.key()), KindOf(v)));
    }
    return r;
}

FetchResult RemoteConfigService::Fetch(const std::string& source, const std::string& etag,
                                       const Limits& limits, const std::atomic<bool>& cancel) {
    if (source.empty())
        return {};
    if (!IsHttp(source))
        return FetchFile(source, limits);
    HttpRequest request;
    request.url = source;
    request.timeLimitSeconds = limits.timeLimitSeconds;
    request.maxResponseBytes = limits.maxBytes;
    request.headers.push_back("Accept: application/json");
    if (!etag.empty())
        request.headers.push_back("If-None-Match: " + etag);
    // A redirect is followed only on the same host and never down to plain http: a document
    // from anywhere else could turn the game's switches.
    const HttpResponse response =
        HttpPolicy::Exchange(request, HttpPolicy::Redirects::SameHostNoDowngrade, &cancel);
    const std::string shown = HttpClient::Redacted(source);
    if (!response.error.empty())
        return Failed(shown + ": " + response.error);
    // Not modified means the copy in fetched_ is still current, so no values travel back.
    if (response.status == 304) {
        FetchResult r;
        r.kind = FetchResult::Kind::NotModified;
        r.etag = etag;
        return r;
    }
    // The current time is passed along because Retry-After may hold a date as well as a number of
    // seconds.
    if (response.status == 429) {
        FetchResult r;
        r.kind = FetchResult::Kind::Throttled;
        r.retryAfterSeconds =
            HttpPolicy::RetryAfterSeconds(response.retryAfter, Clock::to_time_t(Clock::now()));
        r.problem = shown + ": HTTP 429";
        return r;
    }
    if (HttpPolicy::IsRedirect(response.status))
        return Failed(
            fmt::format("{}: HTTP {} without a Location to follow", shown, response.status));
    if (response.status < 200 || response.status >= 300)
        return Failed(fmt::format("{}: HTTP {}", shown, response.status));
    FetchResult r = ParseDocument(response.body, limits.maxBytes);
    if (r.kind == FetchResult::Kind::Failed)
        r.problem = shown + ": " + r.problem;
    // Copied even when the body failed to parse, but CompleteFetch keeps an ETag only for a
    // Document, so a broken body is never recorded as the one we hold.
    r.etag = response.etag;
    return r;
}

void RemoteConfigService::FetchAsync() {
    // CompleteFetch takes an immediate answer before the job's, so one left unread would hide the
    // result of this fetch.
    immediate_.reset();
    info_.status = LastFetchStatus::Pending;
    info_.problem.clear();
    if (source_.empty()) {
        immediate_ = FetchResult{};
        return;
    }
    // With no hold set, the end time is the clock's epoch and the test is false.
    if (Clock::now() < info_.throttledEndTime) {
        FetchResult r;
        r.kind = FetchResult::Kind::Throttled;
        r.problem = "still throttled by the server";
        r.retryAfterSeconds = -2.0;  // the hold already known: nothing new to keep
        immediate_ = r;
        return;
    }
    // Source, ETag and limits are captured by copy, so the worker reads no member that the main
    // thread may change meanwhile.
    job_.Start(
        [source = source_, etag = fetchedEtag_, limits = limits_](const std::atomic<bool>& cancel) {
            return Fetch(source, etag, limits, cancel);
        });
}

void RemoteConfigService::HoldFetch() {
    info_.status = LastFetchStatus::Pending;
    info_.problem.clear();
    immediate_ = FetchResult{};
}

bool RemoteConfigService::FetchReady() const { return immediate_.has_value() || job_.Ready(); }

// An answer is consumed when taken, so each is applied once. With nothing ready it returns false
// and leaves the status alone; false by itself therefore does not mean success.
bool RemoteConfigService::CompleteFetch() {
    FetchResult r;
    if (immediate_) {
        r = std::move(*immediate_);
        immediate_.reset();
    } else if (job_.Ready()) {
        r = job_.Take();
    } else {
        return false;
    }
    for (const std::string& line : r.refusals)
        QF_Utils::Log(line, LogType::Warning);
    info_.problem = r.problem;
    switch (r.kind) {
        case FetchResult::Kind::Document:
            // The map is replaced whole, so a name the server dropped disappears from it. Values
            // and ETag must change together: a later "not modified" confirms the document that
            // ETag names. active_ stays as it was until Activate.
            fetched_ = std::move(r.values);
            fetchedEtag_ = r.etag;
            fetchedUnactivated_ = true;
            info_.status = LastFetchStatus::Success;
            info_.fetchTime = Clock::now();
            SaveCache();
            return false;
        case FetchResult::Kind::NotModified:
            // The cached document is still the server's; it counts as fetched again.
            fetchedUnactivated_ = true;
            // Nothing is saved here, as neither values nor ETag changed. A document cached in an
            // earlier run but not activated then can now be promoted by Activate.
            info_.status = LastFetchStatus::Success;
            info_.fetchTime = Clock::now();
            return false;
        case FetchResult::Kind::Throttled: {
            // A wait of 120 holds for 120 seconds, and -1 (none given) for 60. The -2 from
            // FetchAsync skips this block; otherwise every attempt during a hold would push its
            // end another 60 seconds away.
            if (r.retryAfterSeconds > -2.0) {
                // The wait is bounded by HttpPolicy, so the time point cannot overflow; it is
                // kept with the cache so a relaunch does not ask again before it ends.
                const double wait = r.retryAfterSeconds >= 0 ? r.retryAfterSeconds : 60.0;
                info_.throttledEndTime = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(wait));
                SaveCache();
            }
            info_.status = LastFetchStatus::Failure;
            info_.reason = FetchFailureReason::Throttled;
            return true;
        }
        // A failure leaves the fetched and active values and the ETag untouched, so the game goes
        // on with what it had.
        case FetchResult::Kind::Failed:
            info_.status = LastFetchStatus::Failure;
            info_.reason = FetchFailureReason::Error;
            return true;
        case FetchResult::Kind::NoSource:
        default:
            info_.status = LastFetchStatus::Failure;
            info_.reason = FetchFailureReason::None;
            return true;
    }
}

// Returns whether the active values differ, not whether a fetch took place: after a "not modified"
// with the same values already active, the answer is false. The flag is cleared either way, so a
// second call does nothing.
bool RemoteConfigService::Activate() {
    if (!fetchedUnactivated_)
        return false;
    fetchedUnactivated_ = false;
    const bool changed = active_ != fetched_;
    active_ = fetched_;
    SaveCache();
    return changed;
}

// Replaces the whole set; names from an earlier call are not merged in.
void RemoteConfigService::SetDefaults(const std::map<std::string, nlohmann::json>& defaults) {
    defaults_ = defaults;
}

std::optional<RemoteValue> RemoteConfigService::GetValue(const std::string& name) const {
    if (auto it = active_.find(name); it != active_.end())
        return RemoteValue{it->second, ValueSource::Remote};
    if (auto it = defaults_.find(name); it != defaults_.end())
        return RemoteValue{it->second, ValueSource::Default};
    return std::nullopt;
}

void RemoteConfigService::LoadCache() {
    if (cacheFile_.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::exists(cacheFile_, ec))
        return;
    std::ifstream in(cacheFile_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    auto doc = SafeJson::Parse(text.str(), &problem);
    // Keeps numbers, true/false and text and drops nulls, lists and objects, so a damaged or
    // edited cache cannot hand callers a kind of value RemoteValue does not promise.
    auto values = [](const nlohmann::json& o) {
        std::map<std::string, nlohmann::json> out;
        if (o.is_object())
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.value().is_primitive() && !it.value().is_null())
                    out[it.key()] = it.value();
        return out;
    };
    if (!doc || !doc->is_object()) {
        QF_Utils::Log(cacheFile_.string() + " is not a remote-value cache (" +
                          (doc ? std::string("not an object") : problem) +
                          "); the next fetch replaces it",
                      LogType::Warning);
        return;
    }
    // Loaded whatever the source was, so after a change of source the last activated values still
    // answer until a new document is activated.
    active_ = values(doc->value("active", nlohmann::json::object()));
    // The ETag belongs to the document of one source; another source starts afresh.
    if (doc->value("source", std::string()) == source_) {
        fetched_ = values(doc->value("fetched", nlohmann::json::object()));
        if (doc->contains("etag") && (*doc)["etag"].is_string())
            fetchedEtag_ = (*doc)["etag"].get<std::string>();
        // A hold the server asked for outlives the run; one past the longest wait the game
        // honours (a clock set back, a hand-edited file) is cut to it.
        if (doc->contains("throttled_until") && (*doc)["throttled_until"].is_number()) {
            const double until = (*doc)["throttled_until"].get<double>();
            const double now = static_cast<double>(Clock::to_time_t(Clock::now()));
            // A time 90 seconds ahead gives a wait of 90. One already past gives a negative
            // difference, which is raised to 0, and no hold is set.
            const double wait =
                std::isfinite(until)
                    ? std::clamp(until - now, 0.0, HttpPolicy::MAX_RETRY_AFTER_SECONDS)
                    : 0.0;
            if (wait > 0)
                info_.throttledEndTime = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                            std::chrono::duration<double>(wait));
        }
    }
}

void RemoteConfigService::SaveCache() const {
    if (cacheFile_.empty())
        return;
    nlohmann::json doc = {
        {"source", source_}, {"etag", fetchedEtag_}, {"fetched", fetched_}, {"active", active_}};
    // Written only while the hold lasts, in seconds since the epoch as LoadCache reads it; a
    // missing key means no hold.
    if (info_.throttledEndTime > Clock::now())
        doc["throttled_until"] = Clock::to_time_t(info_.throttledEndTime);
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(cacheFile_.parent_path(), ec);
    // Written aside and renamed over, so a crash mid-write leaves the old cache whole.
    const std::filesystem::path temp = cacheFile_.string() + ".tmp";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename puts the
        // file in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump();
        if (!out.good()) {
            QF_Utils::Log("cannot write " + temp.string() + "; remote values are not cached",
                          LogType::Warning);
            return;
        }
    }
    // A failed rename costs only the cache: the values in memory stay in use for this run.
    std::filesystem::rename(temp, cacheFile_, ec);
    if (ec)
        QF_Utils::Log("cannot replace " + cacheFile_.string() + ": " + ec.message(),
                      LogType::Warning);
}

}  // namespace QuillfenSDK
