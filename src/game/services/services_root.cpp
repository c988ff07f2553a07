/*
 * Builds the one object that carries the services' managers, and answers for them as a group.
 * Start creates it and adds the components in a fixed order, InstallInterface hooks up the two
 * views, and the background calls tell a waiting run whether to go on and for how long.
 * ResetForNewRun clears state the managers keep outside that object.
 */
#include "game/services/services_root.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "game/services/check_qc.h"
#include "game/services/consent_manager.h"
#include "game/services/consent_view.h"
#include "game/services/event_sender.h"
#include "game/services/mediation_manager.h"
#include "game/services/remote_services_manager.h"
#include "game/services/rewarded.h"
#include "game/services/sdk_manager.h"
#include "game/services/service_backends.h"
#include "game/services/services_settings.h"
#include "game/services/test_ad_provider.h"
#include "game/services/test_ad_view.h"

namespace QuillfenSDK {

engine::GameObject* ServicesRoot::Start(engine::Transform* parent) {
    engine::World& world = engine::World::Current();
    // Looking the object up by name makes a second call harmless: the managers are not added
    // twice.
    if (engine::GameObject* existing = world.Find(NAME))
        return existing;
    engine::GameObject* root = world.CreateObject(NAME, parent);
    world.DontDestroyOnLoad(root);
    CheckQC::SetEnableQC(ServicesSettings::Current().showAdsOnFreshInstall);
    // The order is the order of their set-up: the ads switch and the consent manager listen
    // before the first fetch can complete.
    root->AddComponent<SDKManager>();
    root->AddComponent<ConsentManager>();
    root->AddComponent<Rewarded>();
    root->AddComponent<TestAdProvider>();
    root->AddComponent<MediationManager>();
    root->AddComponent<CheckQC>();
    root->AddComponent<RemoteServicesManager>();
    return root;
}

void ServicesRoot::InstallInterface() {
    ConsentView::Install();
    TestAdView::Install();
}

bool ServicesRoot::BackgroundWorkDone() {
    if (!RemoteServicesManager::StartupSettled())
        return false;
    EventSender* sender = ServiceBackends::Current().Sender();
    // No sender means nothing to post, which counts as done.
    return !sender || sender->Idle();
}

double ServicesRoot::BackgroundWorkLimitSeconds() {
    const ServicesSettings& s = ServicesSettings::Current();
    // The two fetches, one post, and a margin for the dependency check.
    return 2.0 * s.remoteTimeLimitSeconds + s.eventsTimeLimitSeconds + 5.0;
}

void ServicesRoot::ResetForNewRun(bool dropBackends) {
    RemoteServicesManager::ResetForNewRun();
    SDKManager::ResetForTests();
    SDKManager::ResetForNewRun();
    MediationManager::ResetForNewRun();
    ConsentManager::ResetForNewRun();
    // The backends go last, after every manager has been reset.
    if (dropBackends)
        ServiceBackends::SetCurrent(nullptr);
}

}  // namespace QuillfenSDK
