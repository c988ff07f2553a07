#include "game/services/remote_services_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "game/services/consent_manager.h"
#include "game/services/http_client.h"
#include "game/services/qf_data.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_config_service.h"
#include "game/services/remote_value_conversion.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_backends.h"

#include <fmt/format.h>

#include <ctime>

namespace QuillfenSDK {

namespace {

// The result has the form 2024-05-01 09:30:00: 19 characters plus the terminator, which fit the
// 32-byte buffer. localtime_r fills the local tm, so no static buffer is shared with other
// threads.
std::string LocalTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

const std::map<std::string, nlohmann::json>& RemoteServicesManager::ServiceDefaults() {
    static const std::map<std::string, nlohmann::json> defaults = {{"draw_theme", 1}};
    return defaults;
}

void RemoteServicesManager::ResetForNewRun() {
    isReady_ = false;
    started_ = false;
    settled_ = false;
    waitingForPrivacy_ = false;
    onAnalyticsInitSuccess.Clear();
    OnRemoteConfigFetched.Clear();
    standInRoot_ = RootConnection{};
    ResetForTests();
}

void RemoteServicesManager::Awake() {
    // A manager made on demand stands in the active scene; it has to outlive scene changes.
    engine::World::Current().DontDestroyOnLoad(GameObject());
    ConsentManager::onConsentAnswer.Add(this, &RemoteServicesManager::OnPrivacyAnswer);
}

void RemoteServicesManager::OnDestroy() {
    ConsentManager::onConsentAnswer.Remove(this, &RemoteServicesManager::OnPrivacyAnswer);
    QF_Singleton<RemoteServicesManager>::OnDestroy();
}

void RemoteServicesManager::OnPrivacyAnswer(bool accepted) {
    ServiceBackends::Current().SetPrivacyAnswer(accepted);
}

// Scans the declarations in order and compares names exactly, including case; with duplicate names
// the first entry wins.
const RemoteConfigData* RemoteServicesManager::GetRemoteConfigData(const std::string& key) const {
    if (!_remoteConfigData)
        return nullptr;
    for (const RemoteConfigData& entry : _remoteConfigData->Data())
        if (entry.VariableName == key)
            return &entry;
    return nullptr;
}

void RemoteServicesManager::Start() {
    isReady_ = false;
    started_ = true;
    settled_ = false;
    // An answer given in an earlier run holds from the first event on.
    ServiceBackends::Current().SetPrivacyAnswer(ConsentManager::StoredAnswer());
    _remoteConfigData = QF_RemoteConfig::Load();
    if (_remoteConfigData)
        QF_Utils::Log("Remote Config setup success");
    else
        QF_Utils::Log("Remote Config not set", LogType::Warning);
    ServiceBackends::Current().CheckDependenciesAsync();
    StartRoutine(WaitForDependencies());
}

engine::Routine RemoteServicesManager::WaitForDependencies() {
    ServiceBackends& backends = ServiceBackends::Current();
    co_await engine::WaitUntil([&backends] { return backends.DependenciesReady(); });
    const DependencyCheck check = backends.TakeDependencies();
    if (check.status != DependencyStatus::Available) {
        QF_Utils::Log(fmt::format("Could not resolve all dependencies: {} ({})",
                                  DependencyStatusName(check.status),
                                  check.reason.empty() ? "no reason given" : check.reason),
                      LogType::Warning);
        settled_ = true;
        co_return;
    }
    app = true;
    InitAnalytics();
    LogSession();
    onAnalyticsInitSuccess.Invoke();
}

void RemoteServicesManager::InitAnalytics() {
    isReady_ = true;
    StartLoggingEventTemp();
    ServiceBackends& backends = ServiceBackends::Current();
    backends.RemoteConfig().SetDefaults(ServiceDefaults());
    backends.SetSessionTimeout(std::chrono::minutes(30));
    backends.StartSending();
    StartRoutine(FetchSequence());
}

std::string RemoteServicesManager::LogEvent(const std::string& name) {
    // Stored from the first event of the run: a queue in memory would lose every event raised
    // before a start-up that fails, or a quit before it completes.
    std::string id = ServiceBackends::Current().Record(EventService::ANALYTICS, name);
    if (!isReady_)
        _listTempEvent.push_back(name);
    else
        engine::Log::Info("Analytics event {}", name);
    return id;
}

void RemoteServicesManager::StartLoggingEventTemp() {
    std::vector<std::string> queued;
    queued.swap(_listTempEvent);
    for (const std::string& name : queued)
        engine::Log::Info("Analytics event {}", name);
}

engine::Routine RemoteServicesManager::FetchSequence() {
    RemoteConfigService& remote = ServiceBackends::Current().RemoteConfig();
    // A request to the network waits for the player's privacy answer; a file is read at once.
    const bool leavesMachine = HttpClient::IsHttpUrl(remote.Source());
    auto answered = [] { return ConsentManager::StoredAnswer().has_value(); };
    engine::Log::Info("Fetching data...");
    if (leavesMachine && !answered()) {
        // The first fetch completes without asking, so the consent request (which follows its
        // notification) can put the question; the second waits for the answer.
        QF_Utils::Log("Remote values wait for the privacy answer");
        remote.HoldFetch();
    } else {
        remote.FetchAsync();
    }
    co_await engine::WaitUntil([&remote] { return remote.FetchReady(); });
    if (remote.CompleteFetch())
        OnRemoteConfigFetched.Invoke(false);
    const FetchInfo info = remote.Info();
    bool fetched = false;
    switch (info.status) {
        case LastFetchStatus::Pending: QF_Utils::Log("Latest Fetch call still pending."); break;
        case LastFetchStatus::Failure:
            if (info.reason == FetchFailureReason::Throttled)
                QF_Utils::Log("Fetch throttled until " + LocalTime(info.throttledEndTime));
            else if (info.reason == FetchFailureReason::Error)
                QF_Utils::Log("Fetch failed: " + info.problem, LogType::Warning);
            break;
        case LastFetchStatus::Success:
            fetched = true;
            remote.Activate();
            // Activation completes on a later frame, as the service delivers it.
            co_await engine::NextFrame();
            QF_Utils::Log(fmt::format("Remote data loaded and ready (last fetch time {}).",
                                      LocalTime(info.fetchTime)));
            break;
    }
    engine::Log::Info("==========> Get Remote Config");
    if (leavesMachine && !answered()) {
        waitingForPrivacy_ = true;
        co_await engine::WaitUntil(answered);
        waitingForPrivacy_ = false;
    }
    remote.FetchAsync();
    co_await engine::WaitUntil([&remote] { return remote.FetchReady(); });
    remote.CompleteFetch();
    // The same failure twice is one line; a new cause is worth its own.
    const FetchInfo second = remote.Info();
    if (second.status == LastFetchStatus::Success)
        fetched = true;
    else if (second.reason == FetchFailureReason::Error && second.problem != info.problem)
        QF_Utils::Log("Fetch failed: " + second.problem, LogType::Warning);
    remote.Activate();
    co_await engine::NextFrame();
    CopyRemoteValues(fetched);
    settled_ = true;
}

void RemoteServicesManager::CopyRemoteValues(bool fetchedThisRun) {
    if (!_remoteConfigData) {
        QF_Utils::Log("Remote Config not set", LogType::Warning);
        return;
    }
    RemoteConfigService& remote = ServiceBackends::Current().RemoteConfig();
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    for (const RemoteConfigData& entry : _remoteConfigData->Data()) {
        const std::string& name = entry.VariableName;
        // A name the service holds nothing for keeps what the store has: an offline first
        // launch must not turn every value into zero, false or empty text.
        const std::optional<RemoteValue> value = remote.GetValue(name);
        if (!value)
            continue;
        std::string problem;
        nlohmann::json usable;
        if (!RemoteValueConversion::ToDeclared(entry, value->value, usable, &problem)) {
            QF_Utils::Log(
                fmt::format("Remote value {} refused: {}; the stored value stays", name, problem),
                LogType::Warning);
            continue;
        }
        // Only a fetch of this run is a success worth a line; otherwise the values are what
        // an earlier fetch left, and the failure has been said already.
        switch (entry.Type) {
            case DATA_TYPE::NUMBER:
                store.SetInt(name, usable.get<int>());
                if (fetchedThisRun)
                    QF_Utils::Log(fmt::format(
                        "Remote Config fetch success! variable: {}, value: {}, type Number", name,
                        QF_Data::GetIntData(name)));
                break;
            case DATA_TYPE::BOOLEAN:
                store.SetInt(name, usable.get<bool>() ? 1 : 0);
                if (fetchedThisRun)
                    QF_Utils::Log(fmt::format(
                        "Remote Config fetch success! variable: {}, value: {}, type Boolean", name,
                        TrueFalse(QF_Data::GetBoolData(name))));
                break;
            case DATA_TYPE::STRING:
                store.SetString(name, usable.get<std::string>());
                if (fetchedThisRun)
                    QF_Utils::Log("Remote Config fetch success! variable: " + name + ", value: " +
                                  QF_Data::GetStringData(name).value_or("") + ", type String");
                break;
            case DATA_TYPE::FLOAT: store.SetFloat(name, usable.get<float>()); break;
        }
    }
    OnRemoteConfigFetched.Invoke(true);
    // Both fields come from the one stored integer. Until some fetch has delivered it, the
    // root keeps its start values (level 2, switch on): the declared default read as a switch
    // would turn the connection watch off on every launch that never reached the server.
    if (store.HasKey("Require_connection_level")) {
        RootConnection& root = Root();
        root.RequireConnectLevel = QF_Data::GetIntData("Require_connection_level");
        root.Require_connection = QF_Data::GetBoolData("Require_connection_level");
    }
}

// Starts six independent routines that count from the same moment, so the 5-minute event comes 300
// seconds after this call, not 5 minutes after the 2-minute one.
void RemoteServicesManager::LogSession() {
    static const struct {
        int minutes;
        const char* label;
    } kTimers[] = {{2, "2m"}, {5, "5m"}, {10, "10m"}, {15, "15m"}, {20, "20m"}, {30, "30m"}};
    for (const auto& t : kTimers)
        StartRoutine(DelayForSession(t.minutes, t.label));
}

// label is taken by value because the routine outlives the call: the string built from the table's
// text is a temporary, and a reference to it would dangle after the first wait. The label 2m gives
// the event session_2m.
engine::Routine RemoteServicesManager::DelayForSession(int minutes, std::string label) {
    // Game time: the wait stands still while a popup holds the time scale at zero.
    co_await engine::Wait(minutes * 60.0);
    SDKManager::AddTrackingEvent("session_" + label);
}

}  // namespace QuillfenSDK
