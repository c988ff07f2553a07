#pragma once
// The sending layer the game calls: analytics events (stored at once, sent once the service is
// ready; once per install when asked), attribution events, and the start of the second analytics
// service and of the attribution service's ad-revenue module. Lives for the whole run.
#include "game/core/qf_singleton.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace QuillfenSDK {

class SDKManager : public QF_Singleton<SDKManager> {
  public:
    // An analytics event without parameters.
    static void AddTrackingEvent(const std::string& name);
    // The same at most once per install: the guard is the name itself in the preference store,
    // set only once the event store holds the event (a guard without its event would lose it
    // for good); until then a second call in the same run is still refused.
    static void AddFirstTrackingEvent(const std::string& name);
    static void PushAttributionEvent(const std::string& name);
    // "af_achieved_level" with "complete_level" = level.
    static void PushAttributionEventAchieved(int level);
    // An analytics event with parameters, straight to the service (not queued).
    static void LogAnalyticsEvent(const std::string& name, const nlohmann::json& params);

    // Where the attribution service sends; a prefix of "" keeps its standard host.
    const std::string& AttributionHost() const { return _attributionHost; }

    // A new run in the same process (tests): once-only events may be raised again.
    static void ResetForNewRun() { raisedThisRun_.clear(); }

  protected:
    void Awake() override;
    void Start() override;

  private:
    std::string _attributionHost;
    static inline std::set<std::string> raisedThisRun_;
};

}  // namespace QuillfenSDK
