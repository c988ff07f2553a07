/*
 * Sends analytics events and rewarded video requests to an installed function, or to the SDK
 * managers when none is installed. Each function sits in a static inside its accessor, made on
 * first use and shared by later calls, and an empty one selects the SDK.
 */
#include "game/meta/meta_services.h"

#include "engine/core/log.h"
#include "game/services/mediation_manager.h"
#include "game/services/sdk_manager.h"

namespace {
MetaServices::Tracker& InstalledTracker() {
    static MetaServices::Tracker tracker;
    return tracker;
}
MetaServices::Rewarded& InstalledRewarded() {
    static MetaServices::Rewarded rewarded;
    return rewarded;
}
}  // namespace

void MetaServices::Track(const std::string& eventName) {
    if (InstalledTracker())
        InstalledTracker()(eventName);
    else
        QuillfenSDK::SDKManager::AddTrackingEvent(eventName);
}

void MetaServices::ShowRewarded(std::function<void(bool)> callback) {
    if (InstalledRewarded()) {
        InstalledRewarded()(std::move(callback));
        return;
    }
    if (QuillfenSDK::MediationManager* ads = QuillfenSDK::MediationManager::Instance()) {
        ads->ShowRewarded(std::move(callback));
        return;
    }
    // The run is shutting down: no video, no reward.
    engine::Log::Info("Rewarded video: none available");
    // The answer comes before ShowRewarded returns, so callers must be ready for it at once.
    // Calling an empty function would throw, hence the test.
    if (callback)
        callback(false);
}

void MetaServices::SetTracker(Tracker tracker) { InstalledTracker() = std::move(tracker); }
void MetaServices::SetRewarded(Rewarded rewarded) { InstalledRewarded() = std::move(rewarded); }
