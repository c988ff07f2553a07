#pragma once
// What the game sent to the analytics and attribution services, read back from the event store
// of the run as "service:name" lines ("attribution:af_achieved_level complete_level=1" with its
// parameters). The second analytics service's own records are left out.
#include "game/app/board_session.h"
#include "game/services/event_store.h"
#include "game/services/remote_services_manager.h"
#include "game/services/service_backends.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class EventLog {
  public:
    static std::string Line(const QuillfenSDK::StoredEvent& e) {
        std::string line = e.service + ":" + e.name;
        for (auto it = e.params.begin(); it != e.params.end(); ++it) {
            const auto& v = it.value();
            line += " " + it.key() + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
        }
        return line;
    }
    static std::vector<std::string> All() {
        std::vector<std::string> out;
        for (const auto& e :
             QuillfenSDK::ServiceBackends::Current().Events().Query(std::nullopt, std::nullopt))
            if (e.service != QuillfenSDK::EventService::TELEMETRY)
                out.push_back(Line(e));
        return out;
    }
    // The lines added since the last call (or since construction).
    std::vector<std::string> Next() {
        auto all = All();
        std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return out;
    }
    void Skip() { seen_ = All().size(); }

    // Steps the board until the analytics service is usable: its dependency check completes on
    // a worker thread, in real time, however fast the board's frames go. The bound is generous
    // (a busy machine can hold the worker for many seconds); the wait ends when the check does.
    static bool WaitUntilReady(BoardSession& session, double realSeconds = 120.0) {
        return StepUntil(
            session, [] { return QuillfenSDK::RemoteServicesManager::IsReady(); }, realSeconds);
    }
    // Further, until the start-up's fetch has been copied (or waits for the privacy answer): a
    // run played from here on finds the services in the same state whatever the workers took.
    static bool WaitUntilSettled(BoardSession& session, double realSeconds = 120.0) {
        return StepUntil(
            session,
            [] {
                return QuillfenSDK::RemoteServicesManager::IsReady() &&
                       QuillfenSDK::RemoteServicesManager::StartupSettled();
            },
            realSeconds);
    }

  private:
    static bool StepUntil(BoardSession& session, const std::function<bool()>& pred,
                          double realSeconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            session.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    size_t seen_ = 0;
};
