/*
 * Connects the ad provider to the game and to the event backends. Awake must run first: it finds
 * or adds the rewarded component and the provider, and subscribes to the consent and analytics
 * signals; InitializeMediation then starts the provider once. An impression with usable revenue
 * splits in two: an event recorded at once for attribution, and an analytics record that waits in
 * a queue until that service is ready.
 */
#include "game/services/mediation_manager.h"

#include "engine/core/world.h"
#include "engine/object/game_object.h"
#include "game/services/consent_manager.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_services_manager.h"
#include "game/services/rewarded.h"
#include "game/services/service_backends.h"
#include "game/services/test_ad_provider.h"

#include <fmt/format.h>

namespace QuillfenSDK {

// The flag and the subscriber list are static and outlast any one manager. The flag is reset
// directly, not through ToggleIsShowingAds, so subscribers are dropped without a last call.
void MediationManager::ResetForNewRun() {
    isShowingAds_ = false;
    onAdsStateChange.Clear();
    ResetForTests();
}

void MediationManager::Awake() {
    _rewardAd = GameObject()->GetComponent<Rewarded>();
    if (!_rewardAd)
        _rewardAd = GameObject()->AddComponent<Rewarded>();
    TestAdProvider* provider = GameObject()->GetComponent<TestAdProvider>();
    if (!provider)
        provider = GameObject()->AddComponent<TestAdProvider>();
    provider_ = provider;
    engine::World::Current().DontDestroyOnLoad(GameObject());
    RemoteServicesManager::onAnalyticsInitSuccess.Add(this,
                                                      &MediationManager::OnAnalyticsInitSuccess);
    ConsentManager::onConsentAnswer.Add(this, &MediationManager::OnConsentAnswer);
    provider_->Events().impression = [this](const AdInfo& i) { ImpressionDataReadyEvent(i); };
    provider_->Events().initCompleted = [] { QF_Utils::Log("Init Mediation Completed"); };
}

// Both lists are static, so an entry left behind would call into a destroyed manager. Each Remove
// repeats the pair given to Add in Awake.
void MediationManager::OnDestroy() {
    RemoteServicesManager::onAnalyticsInitSuccess.Remove(this,
                                                         &MediationManager::OnAnalyticsInitSuccess);
    ConsentManager::onConsentAnswer.Remove(this, &MediationManager::OnConsentAnswer);
    QF_Singleton<MediationManager>::OnDestroy();
}

void MediationManager::OnApplicationFocus(bool hasFocus) {
    if (provider_)
        provider_->OnApplicationPause(!hasFocus);
}

void MediationManager::OnConsentAnswer(bool accepted) {
    if (provider_)
        provider_->SetConsent(accepted);
}

// A call before Awake returns without setting initialized_, so a later one can still start the
// service. Consent and metadata reach the provider before Init; the rewarded ads are set up after
// it.
void MediationManager::InitializeMediation() {
    if (initialized_ || !provider_)
        return;
    QF_Utils::Log("Initialize Mediation");
    QF_Utils::Log("Validate integration");
    provider_->ValidateIntegration();
    SetMetaData();
    QF_Utils::Log("Mediation plug-in version " + provider_->Version());
    QF_Utils::Log("Init mediation with the app key");
    provider_->Init(APP_KEY);
    provider_->SetTrackNetworkState(true);
    _rewardAd->InitializeRewardedAds(*provider_);
    initialized_ = true;
}

void MediationManager::SetMetaData() {
    // The privacy answer itself was settled before this point; the provider has it already.
    if (auto answer = ConsentManager::StoredAnswer())
        provider_->SetConsent(*answer);
    provider_->SetMetaData("do_not_sell", "false");
    provider_->SetMetaData("is_child_directed", "false");
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) {
    _rewardAd->ShowRewarded(std::move(callBack));
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    if (isShowingAds_ == isShowing)
        return;
    // Set before the callbacks run, so a subscriber that asks IsShowingAds sees the new state.
    // Repeats have returned above, so subscribers hear changes only.
    isShowingAds_ = isShowing;
    onAdsStateChange.Invoke(isShowing);
}

void MediationManager::ImpressionDataReadyEvent(const AdInfo& info) {
    if (info.revenue < 0)
        return;
    // Each push adds a two-element array such as ["value", 0.01]. A plain json object would sort
    // its keys by name and lose this order.
    nlohmann::json record = nlohmann::json::array();
    record.push_back({"ad_platform", AD_PLATFORM});
    record.push_back({"ad_source", info.adNetwork});
    record.push_back({"ad_unit_name", info.instanceName});
    record.push_back({"ad_format", info.adUnit});
    record.push_back({"currency", "USD"});
    record.push_back({"value", info.revenue});
    LogAdImpression(record);
    LogAdRevenue(info);
}

void MediationManager::LogAdImpression(const nlohmann::json& record) {
    if (!RemoteServicesManager::IsReady()) {
        _listTempImpressionData.push_back(record);
        return;
    }
    // The record is an ordered list of pairs; the stored parameters keep that order.
    nlohmann::ordered_json params;
    for (const auto& pair : record)
        params[pair[0].get<std::string>()] = pair[1];
    ServiceBackends::Current().Record(EventService::ANALYTICS, "ad_impression", params);
}

void MediationManager::LogAdRevenue(const AdInfo& info) {
    // Serves the log line alone; the recorded event carries the ad unit itself.
    const nlohmann::json extra = {{"ad_unit", info.instanceId}};
    ServiceBackends::Current().Record(EventService::ATTRIBUTION, "ad_revenue",
                                      {{"monetization_network", info.adNetwork},
                                       {"mediation_network", AD_PLATFORM},
                                       {"revenue", info.revenue},
                                       {"currency", "USD"},
                                       {"ad_unit", info.instanceId}});
    QF_Utils::Log(
        fmt::format("==> Log ads revenue: NetworkName: {} - NetworkType: {} - Revenue: "
                    "{} - Currency: USD - Dictionary: {}",
                    info.adNetwork, AD_PLATFORM, info.revenue, extra.dump()));
}

void MediationManager::OnAnalyticsInitSuccess() {
    std::vector<nlohmann::json> queued;
    // Emptied before the replay, because LogAdImpression appends to the member again while the
    // service is not ready, and a vector that grows during its own loop breaks the iteration.
    // Records go out oldest first.
    queued.swap(_listTempImpressionData);
    for (const auto& record : queued)
        LogAdImpression(record);
}

}  // namespace QuillfenSDK
