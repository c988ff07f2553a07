#pragma once
// The services behind the package, as this run has them: the event store every analytics and
// attribution event goes to (and its sender, when an endpoint is set), the remote-configuration
// service, and the dependency check that decides whether they can be used. One set per run,
// reached through Current() like the preference store; made from ServicesSettings::Current() on
// first use.
#include "game/services/background_job.h"
#include "game/services/privacy_gate.h"
#include "game/services/services_settings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace QuillfenSDK {

class EventStore;
class EventSender;
class RemoteConfigService;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

// The check's answer with, when not available, why in one line.
struct DependencyCheck {
    DependencyStatus status = DependencyStatus::Available;
    std::string reason;
};

// Which service an event went to.
struct EventService {
    static constexpr const char* ANALYTICS = "analytics";
    static constexpr const char* ATTRIBUTION = "attribution";
    // The second analytics service, which records only what it gathers itself.
    static constexpr const char* TELEMETRY = "telemetry";
};

class ServiceBackends {
  public:
    explicit ServiceBackends(const ServicesSettings& settings);
    ~ServiceBackends();

    static ServiceBackends& Current();
    static void SetCurrent(std::unique_ptr<ServiceBackends> backends);
    static bool HasCurrent();

    const ServicesSettings& Settings() const { return settings_; }
    EventStore& Events() { return *events_; }
    RemoteConfigService& RemoteConfig() { return *remote_; }
    EventSender* Sender() { return sender_.get(); }

    // Appends to the event store (durable before it returns) and wakes the sender.
    std::string Record(const std::string& service, const std::string& name,
                       const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    // True when the event of that id is on file: not kept in memory for a busy store, and the
    // store not in memory for the run.
    bool IsStored(const std::string& id) const;

    // A visit ends after this long without an event; the next event opens a new session id.
    void SetSessionTimeout(std::chrono::minutes timeout) { sessionTimeout_ = timeout; }
    const std::string& SessionId() const { return session_; }

    // Checks on a worker thread that the services can run here (the HTTP library starts, the
    // data folder takes files); the main thread polls DependenciesReady().
    void CheckDependenciesAsync();
    bool DependenciesReady() const { return dependencies_.Ready(); }
    DependencyCheck TakeDependencies() { return dependencies_.Take(); }
    // The check run on the calling thread (the worker's work; tests call it directly).
    static DependencyCheck CheckDependencies(const std::filesystem::path& dataDir, bool http);

    // Starts the sender once the services are usable (nothing is posted before).
    void StartSending();
    // The player's privacy answer (none: the question is still open), which the sender obeys.
    void SetPrivacyAnswer(std::optional<bool> accepted);
    const PrivacyGate& Privacy() const { return *privacy_; }

    // This install's id, in every posted row: a random UUID kept in the saves on first use, so
    // a store can count players and put each one's events in the order they happened.
    static constexpr const char* DEVICE_ID_KEY = "QF_DeviceId";
    static std::string DeviceId();

  private:
    ServicesSettings settings_;
    std::unique_ptr<EventStore> events_;
    std::unique_ptr<RemoteConfigService> remote_;
    std::unique_ptr<EventSender> sender_;
    BackgroundJob<DependencyCheck> dependencies_;
    std::shared_ptr<PrivacyGate> privacy_ = std::make_shared<PrivacyGate>();
    // The store's write-ahead log folded back on a worker every so many appends.
    BackgroundJob<bool> checkpoint_;
    int appendsSinceCheckpoint_ = 0;
    std::string session_;
    std::chrono::minutes sessionTimeout_{30};
    std::chrono::steady_clock::time_point lastEvent_{};
};

}  // namespace QuillfenSDK
