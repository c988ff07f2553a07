#include "game/services/meta_services.h"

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
// A reward is earned when the video reaches its end, but the video stays on the screen until
// the player closes it ("Reward earned!"). What the reward pays for is handed over once the
// video has gone, so it plays in view: the coins' flight, a booster's effect, the way home and
// the bus's drive there.
void WhenTheVideoHasGone(std::function<void(bool)> callback) {
    using QuillfenSDK::MediationManager;
    if (!MediationManager::IsShowingAds()) {
        callback(true);
        return;
    }
    static const char owner = 0;
    static int lastTag = 0;
    const int tag = ++lastTag;
    MediationManager::onAdsStateChange.Add(&owner, tag, [callback, tag](bool showing) {
        if (showing)
            return;
        MediationManager::onAdsStateChange.Remove(&owner, tag);
        callback(true);
    });
}
}  // namespace

void MetaServices::Track(const std::string& eventName) {
    if (InstalledTracker())
        InstalledTracker()(eventName);
    else
        QuillfenSDK::SDKManager::AddTrackingEvent(eventName);
}

void MetaServices::ShowRewarded(std::function<void(bool)> callback) {
    ShowRewarded(std::move(callback), nullptr);
}

void MetaServices::ShowRewarded(std::function<void(bool)> callback, std::function<void()> earned) {
    if (InstalledRewarded()) {
        // An installed answer knows no moment between the end and the close: both come at once.
        InstalledRewarded()([callback = std::move(callback), earned = std::move(earned)](bool ok) {
            if (ok && earned)
                earned();
            if (callback)
                callback(ok);
        });
        return;
    }
    if (QuillfenSDK::MediationManager* ads = QuillfenSDK::MediationManager::Instance()) {
        ads->ShowRewarded([callback = std::move(callback), earned = std::move(earned)](bool ok) {
            if (ok && earned)
                earned();
            if (!callback)
                return;
            if (ok)
                WhenTheVideoHasGone(callback);
            else
                callback(false);
        });
        return;
    }
    // The run is shutting down: no video, no reward.
    engine::Log::Info("Rewarded video: none available");
    if (callback)
        callback(false);
}

void MetaServices::SetTracker(Tracker tracker) { InstalledTracker() = std::move(tracker); }
void MetaServices::SetRewarded(Rewarded rewarded) { InstalledRewarded() = std::move(rewarded); }
