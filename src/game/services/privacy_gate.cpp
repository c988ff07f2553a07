#include "game/services/privacy_gate.h"

#include "game/services/event_store.h"
#include "game/services/service_backends.h"

namespace QuillfenSDK {

bool PrivacyGate::NeedsConsent(const std::string& service, const std::string& name) {
    // The impression record carries the ad's revenue like the attribution service's own report.
    return service == EventService::ATTRIBUTION ||
           (service == EventService::ANALYTICS && name == "ad_impression");
}

bool PrivacyGate::MayPost(const StoredEvent& event) const {
    switch (Get()) {
        case Answer::Accepted: return true;
        case Answer::Declined: return !NeedsConsent(event.service, event.name);
        case Answer::Open:
        default: return false;
    }
}

}  // namespace QuillfenSDK
