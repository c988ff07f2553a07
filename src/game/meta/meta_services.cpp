#include "game/meta/meta_services.h"

#include "engine/core/log.h"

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
        engine::Log::Info("Event {}", eventName);
}

void MetaServices::ShowRewarded(std::function<void(bool)> callback) {
    if (InstalledRewarded()) {
        InstalledRewarded()(std::move(callback));
        return;
    }
    // No ad layer in this build: no video, no reward.
    engine::Log::Info("Rewarded video: none available");
    if (callback)
        callback(false);
}

void MetaServices::SetTracker(Tracker tracker) { InstalledTracker() = std::move(tracker); }
void MetaServices::SetRewarded(Rewarded rewarded) { InstalledRewarded() = std::move(rewarded); }
