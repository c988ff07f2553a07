#include "game/services/sdk_manager.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "engine/prefs/preference_store.h"
#include "game/core/user_data.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_services_manager.h"
#include "game/services/service_backends.h"

namespace QuillfenSDK {

namespace {
constexpr const char* kStandardHost = "events.local";
}

void SDKManager::Awake() {
    const std::string prefix;
    _attributionHost = prefix.empty() ? kStandardHost : prefix + "." + kStandardHost;
    engine::World::Current().DontDestroyOnLoad(GameObject());
}

void SDKManager::Start() {
    // The second analytics service gathers its own data; the game sends it nothing itself.
    const engine::World& world = engine::World::Current();
    ServiceBackends::Current().Record(EventService::TELEMETRY, "session_start",
                                      {{"screen", std::to_string(world.ScreenWidth()) + "x" +
                                                      std::to_string(world.ScreenHeight())},
                                       {"platform", "linux"}});
    QF_Utils::Log("Second analytics service initialised");
    QF_Utils::Log("Attribution ad-revenue module started");
}

void SDKManager::AddTrackingEvent(const std::string& name) {
    // With no manager in the world the event is dropped, not kept for later.
    if (RemoteServicesManager* manager = RemoteServicesManager::Instance())
        manager->LogEvent(name);
}

void SDKManager::AddFirstTrackingEvent(const std::string& name) {
    if (UserData::CheckUniqueKey(name) || !raisedThisRun_.insert(name).second)
        return;
    RemoteServicesManager* manager = RemoteServicesManager::Instance();
    if (!manager)
        return;
    const std::string id = manager->LogEvent(name);
    // An event kept only in memory (its store busy or not on file while the saves are) may yet
    // be lost: its guard waits, and a later run raises it again rather than never.
    if (ServiceBackends::Current().IsStored(id) ||
        !engine::PreferenceStore::Current().IsPersistent())
        UserData::SetUniqueKey(name);
}

void SDKManager::PushAttributionEvent(const std::string& name) {
    ServiceBackends::Current().Record(EventService::ATTRIBUTION, name);
    QF_Utils::Log("af_sendEvent " + name);
}

void SDKManager::PushAttributionEventAchieved(int level) {
    ServiceBackends::Current().Record(EventService::ATTRIBUTION, "af_achieved_level",
                                      {{"complete_level", std::to_string(level)}});
}

void SDKManager::LogAnalyticsEvent(const std::string& name, const nlohmann::json& params) {
    ServiceBackends::Current().Record(EventService::ANALYTICS, name, params);
}

}  // namespace QuillfenSDK
