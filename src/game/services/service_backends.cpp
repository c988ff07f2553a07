/*
 * Owns the run's event store, remote-configuration service, sender and background jobs. Record
 * stamps each event with the current session, appends it to the store and wakes the sender if
 * there is one. Sending is a separate step: StartSending creates the sender only when the endpoint
 * and the store allow it, and events recorded earlier wait in the store. The sender works from the
 * store's file and shares the privacy gate with this class, so an answer given later still reaches
 * it.
 */
#include "game/services/service_backends.h"

#include "engine/prefs/preference_store.h"
#include "game/services/endpoint_url.h"
#include "game/services/event_sender.h"
#include "game/services/event_store.h"
#include "game/services/http_client.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_config_service.h"
#include "game/services/safe_json.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace QuillfenSDK {

namespace {

// The one place the current set lives; being a function-local static, it exists before its first
// use whichever caller comes first.
std::unique_ptr<ServiceBackends>& Slot() {
    static std::unique_ptr<ServiceBackends> backends;
    return backends;
}

std::string NewUuid() {
    std::mt19937_64 random(std::random_device{}());
    return EventStore::NewId(random);
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        default: return "UnavailableOther";
    }
}

// An empty dataDir means nothing goes to disk: the events stay in memory and the remote
// configuration gets an empty cache path.
ServiceBackends::ServiceBackends(const ServicesSettings& settings) : settings_(settings) {
    if (settings_.dataDir.empty())
        events_ = EventStore::OpenInMemory(settings_.eventsMaxStored);
    else
        events_ =
            EventStore::Open(settings_.dataDir / EventStore::FILE_NAME, settings_.eventsMaxStored);
    RemoteConfigService::Limits limits{settings_.remoteTimeLimitSeconds, settings_.remoteMaxBytes};
    remote_ = std::make_unique<RemoteConfigService>(
        settings_.remoteConfigSource, limits,
        settings_.dataDir.empty() ? std::filesystem::path()
                                  : settings_.dataDir / "remote_config_cache.json");
    session_ = NewUuid();
}

ServiceBackends::~ServiceBackends() {
    // The sender reads the store through its own connection; it stops first.
    sender_.reset();
    // A checkpoint that is running or finished but not yet collected is taken here, while the
    // store still exists.
    if (checkpoint_.Ready() || checkpoint_.Running())
        checkpoint_.Take();
}

ServiceBackends& ServiceBackends::Current() {
    if (!Slot())
        Slot() = std::make_unique<ServiceBackends>(ServicesSettings::Current());
    return *Slot();
}

// Destroys the previous set, so references obtained from Current() earlier must not be used
// afterwards. Passing nullptr empties the slot, and the next Current() builds a new set from the
// settings.
void ServiceBackends::SetCurrent(std::unique_ptr<ServiceBackends> backends) {
    Slot() = std::move(backends);
}

bool ServiceBackends::HasCurrent() { return static_cast<bool>(Slot()); }

std::string ServiceBackends::Record(const std::string& service, const std::string& name,
                                    const nlohmann::ordered_json& params) {
    const auto now = std::chrono::steady_clock::now();
    // A default lastEvent_ marks the first event, which keeps the session made in the constructor.
    // After that, with a 30-minute timeout, a gap of 31 minutes opens a new session, and the event
    // ending the gap already carries the new id.
    if (lastEvent_ != std::chrono::steady_clock::time_point{} && now - lastEvent_ > sessionTimeout_)
        session_ = NewUuid();
    lastEvent_ = now;
    std::string id = events_->Append(service, name, params, session_);
    if (sender_)
        sender_->Wake();
    // The count goes on rising while a checkpoint runs, so if 256 more appends arrive meanwhile,
    // the first append after it finishes starts the next one. An in-memory store never counts.
    if (events_->IsPersistent() && ++appendsSinceCheckpoint_ >= 256 && !checkpoint_.Running()) {
        appendsSinceCheckpoint_ = 0;
        if (checkpoint_.Ready())
            checkpoint_.Take();
        // The worker gets a copy of the path and opens its own store object, so it never touches
        // events_, which this thread goes on using.
        checkpoint_.Start([file = events_->File()](const std::atomic<bool>&) {
            std::string error;
            auto store = EventStore::OpenExisting(file, &error);
            return store && store->Checkpoint();
        });
    }
    return id;
}

// An empty id counts as not stored.
bool ServiceBackends::IsStored(const std::string& id) const {
    return !id.empty() && events_->IsPersistent() && !events_->IsPending(id);
}

DependencyCheck ServiceBackends::CheckDependencies(const std::filesystem::path& dataDir,
                                                   bool http) {
    std::string error;
    if (http && !HttpClient::GlobalInit(&error))
        return {DependencyStatus::UnavailableOther, error};
    if (!dataDir.empty()) {
        // The data folder must take a file for the caches and the store.
        const std::filesystem::path probe = dataDir / ".services-probe";
        // errno is cleared first so an old error is not reported as this one, and copied right
        // after the open because later calls may change it.
        errno = 0;
        std::ofstream out(probe);
        const int opened = errno;
        out << "ok";
        const bool ok = out.good();
        out.close();
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        if (!ok)
            return {DependencyStatus::UnavailableOther,
                    "cannot write in the data folder " + dataDir.string() +
                        (opened ? std::string(": ") + std::strerror(opened) : std::string())};
    }
    // The default DependencyCheck means Available, with no reason.
    return {};
}

void ServiceBackends::CheckDependenciesAsync() {
    // The HTTP library is only a dependency when something is to be fetched or sent over
    // HTTP; otherwise it is never opened (it is large, see CurlLibrary).
    const bool http = HttpClient::IsHttpUrl(settings_.remoteConfigSource) ||
                      HttpClient::IsHttpUrl(settings_.eventsEndpoint);
    // The folder and the flag are captured by value, so the worker does not read settings_.
    dependencies_.Start([dir = settings_.dataDir, http](const std::atomic<bool>&) {
        return CheckDependencies(dir, http);
    });
}

void ServiceBackends::SetPrivacyAnswer(std::optional<bool> accepted) {
    // The gate is set before the wake, so the sender finds the new answer when it looks.
    privacy_->Set(accepted);
    if (sender_)
        sender_->Wake();
}

// The first call creates and saves the id; later calls return the same one for as long as the
// saves keep it.
std::string ServiceBackends::DeviceId() {
    engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
    std::string id = prefs.GetString(DEVICE_ID_KEY);
    if (id.empty()) {
        id = NewUuid();
        prefs.SetString(DEVICE_ID_KEY, id);
    }
    return id;
}

void ServiceBackends::StartSending() {
    // A second call does nothing once a sender exists. Every early return below leaves sender_
    // empty, and Record goes on storing events without it.
    if (sender_ || settings_.eventsEndpoint.empty())
        return;
    if (!HttpClient::IsHttpUrl(settings_.eventsEndpoint)) {
        QF_Utils::Log("Events endpoint " +
                          SafeJson::Quote(HttpClient::Redacted(settings_.eventsEndpoint)) +
                          " is not an http:// or https:// URL; nothing is sent",
                      LogType::Error);
        return;
    }
    // The sender is given a file to read, which an in-memory store does not have.
    if (!events_->IsPersistent()) {
        QF_Utils::Log(
            "Events endpoint set, but the event store lives in memory this run; "
            "nothing is sent",
            LogType::Warning);
        return;
    }
    // Credentials travel only where nobody can read them on the way.
    const bool credentials =
        !settings_.eventsUser.empty() || EndpointUrl::HasCredentials(settings_.eventsEndpoint);
    // rfind with position 0 is a prefix test. Plain http with credentials is therefore accepted
    // only for a loopback endpoint; without credentials it is accepted for any host.
    if (credentials && settings_.eventsEndpoint.rfind("https://", 0) != 0 &&
        !EndpointUrl::IsLoopback(settings_.eventsEndpoint)) {
        QF_Utils::Log("Events endpoint " + HttpClient::Redacted(settings_.eventsEndpoint) +
                          " takes credentials over plain http to another machine; use https "
                          "(nothing is sent, the events stay stored)",
                      LogType::Error);
        return;
    }
    EventSender::Options o;
    o.endpoint = EndpointUrl::Encoded(settings_.eventsEndpoint);
    o.user = settings_.eventsUser;
    o.password = settings_.eventsPassword;
    // Looked up here and handed over as a plain string, creating the id if this install has none
    // yet.
    o.device = DeviceId();
    o.contentType = settings_.eventsContentType;
    o.batchSize = settings_.eventsBatchSize;
    o.timeLimitSeconds = settings_.eventsTimeLimitSeconds;
    o.retryFirstSeconds = settings_.retryFirstSeconds;
    o.retryMaxSeconds = settings_.retryMaxSeconds;
    // Passing the shared pointer, not a copy of the answer, is what lets SetPrivacyAnswer affect a
    // sender that is already running.
    sender_ = std::make_unique<EventSender>(events_->File(), o, privacy_);
    QF_Utils::Log("Sending events to " + HttpClient::Redacted(o.endpoint) +
                  (o.user.empty() ? "" : " as user ***"));
}

}  // namespace QuillfenSDK
