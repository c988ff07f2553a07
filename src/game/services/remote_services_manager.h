#pragma once
// Brings up the analytics and remote-configuration service for the run: loads the declared
// remote values, waits for the service's dependency check (it completes on a worker thread; the
// result is picked up here on the main thread), then marks the service ready, sends the events
// queued so far, fetches twice, activates and copies every declared value into the preference
// store, and tells its listeners. Lives for the whole run.
#include "engine/routine/routine.h"
#include "game/core/callback_list.h"
#include "game/core/qf_singleton.h"
#include "game/services/qf_remote_config.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QuillfenSDK {

// The persistent root's connection requirement, overwritten by each completed copy.
struct RootConnection {
    int RequireConnectLevel = 2;
    bool Require_connection = true;
};

class RemoteServicesManager : public QF_Singleton<RemoteServicesManager> {
  public:
    // False until the service is usable, then true for the rest of the run.
    static bool IsReady() { return isReady_; }
    // Raised once, when the service becomes usable.
    static inline CallbackList<> onAnalyticsInitSuccess;
    // Raised after a fetch: false when the first fetch failed, true when the copy is done.
    static inline CallbackList<bool> OnRemoteConfigFetched;

    // The game's root registers its connection fields here (nullptr: none; the copy then
    // writes a stand-in the tests can read).
    static void SetRoot(RootConnection* root) { root_ = root; }
    static RootConnection& Root() { return root_ ? *root_ : standInRoot_; }

    // The declared entry of key, or nullptr (undeclared, or the declarations are not loaded).
    const RemoteConfigData* GetRemoteConfigData(const std::string& key) const;
    const QF_RemoteConfig* Declarations() const { return _remoteConfigData.get(); }

    // Stores the analytics event at once (the sender posts it once the service is ready) and
    // answers its id. Before the service is ready its name is also noted, for the log line
    // that says it went out.
    std::string LogEvent(const std::string& name);
    // Logs every name noted before the service was ready, in arrival order (once, right after
    // it became ready); the events themselves are in the store since they were raised.
    void StartLoggingEventTemp();
    const std::vector<std::string>& QueuedEvents() const { return _listTempEvent; }
    // The six elapsed-time events of a run, on game time.
    void LogSession();
    // The start-up has nothing more to do of its own accord: it never began in this run, the
    // dependency check failed, the copy of the fetched values ran, or the fetch waits for the
    // privacy answer. A run about to end may go once this holds.
    static bool StartupSettled() { return !started_ || settled_ || waitingForPrivacy_; }
    // The in-service defaults registered at start (a name no fetch sent answers these).
    static const std::map<std::string, nlohmann::json>& ServiceDefaults();

    // A new run in the same process (tests, tools): not ready, no listeners, managers
    // creatable again.
    static void ResetForNewRun();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine WaitForDependencies();
    void InitAnalytics();
    engine::Routine FetchSequence();
    void CopyRemoteValues(bool fetchedThisRun);
    void OnPrivacyAnswer(bool accepted);
    engine::Routine DelayForSession(int minutes, std::string label);

    bool app = false;
    std::vector<std::string> _listTempEvent;
    std::unique_ptr<QF_RemoteConfig> _remoteConfigData;

    static inline bool isReady_ = false;
    static inline bool started_ = false;
    static inline bool settled_ = false;
    static inline bool waitingForPrivacy_ = false;
    static inline RootConnection* root_ = nullptr;
    static inline RootConnection standInRoot_;
};

}  // namespace QuillfenSDK
