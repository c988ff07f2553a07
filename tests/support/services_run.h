#pragma once
// A run of the services without the board: a fresh world, fresh saves (in memory, or a file in
// a private data folder so a second run can reopen them), the services' settings of the case,
// the managers started as at a launch. The dependency check and the fetches complete on worker
// threads in real time, so waits here step frames until a condition holds or a real-time limit
// passes.
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/resource/resources.h"
#include "game/core/event_manager.h"
#include "game/services/consent_manager.h"
#include "game/services/remote_services_manager.h"
#include "game/services/service_backends.h"
#include "game/services/services_root.h"
#include "game/services/services_settings.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

// A consent form that answers when told (or at once).
class ScriptedConsentForm : public QuillfenSDK::ConsentForm {
  public:
    struct Script {
        bool answerAtOnce = true;
        bool accept = true;
        int shown = 0;
        std::function<void(bool)> pending;
    };
    explicit ScriptedConsentForm(Script& script) : script_(script) {}
    bool Show(std::function<void(bool)> answered) override {
        ++script_.shown;
        if (script_.answerAtOnce)
            answered(script_.accept);
        else
            script_.pending = std::move(answered);
        return true;
    }

  private:
    Script& script_;
};

class ServicesRun {
  public:
    static std::filesystem::path NewDataDir(const std::string& tag) {
        static int counter = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("tollberry-services-" + std::to_string(::getpid()) + "-" + tag + "-" +
                    std::to_string(++counter));
        std::filesystem::create_directories(dir);
        return dir;
    }

    // settings.dataDir set: the saves are prefs.db there (kept between runs of one test).
    explicit ServicesRun(QuillfenSDK::ServicesSettings settings, bool start = true)
        : settings_(std::move(settings)) {
        EventManager::ClearAllForTests();
        QuillfenSDK::ServicesRoot::ResetForNewRun(true);
        QuillfenSDK::ServicesSettings::SetCurrent(settings_);
        if (settings_.dataDir.empty())
            engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        else
            engine::PreferenceStore::SetCurrent(
                engine::PreferenceStore::Open(settings_.dataDir / "prefs.db"));
        QuillfenSDK::ConsentManager::SetFormFactory(
            [this] { return std::make_unique<ScriptedConsentForm>(consent); });
        world_ = std::make_unique<engine::World>();
        if (start)
            QuillfenSDK::ServicesRoot::Start();
    }
    ~ServicesRun() {
        world_->DestroyAllObjects();
        world_.reset();
        QuillfenSDK::ConsentManager::SetFormFactory(nullptr);
        QuillfenSDK::ServicesRoot::ResetForNewRun(true);
        QuillfenSDK::ServicesSettings::SetCurrent({});
        engine::PreferenceStore::SetCurrent(nullptr);
        EventManager::ClearAllForTests();
    }

    engine::World& World() { return *world_; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world_->Step(1.0 / 60.0);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Steps until pred holds; false after realSeconds of real time. The bound only catches a
    // condition that never comes: a busy machine can hold the workers for many seconds, so it
    // is generous, and a wait ends the moment its condition holds.
    static constexpr double kPatienceSeconds = 120.0;
    bool StepUntil(const std::function<bool()>& pred, double realSeconds = kPatienceSeconds) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool WaitUntilReady() {
        return StepUntil([] { return QuillfenSDK::RemoteServicesManager::IsReady(); });
    }
    // Until the copy of the fetched values has run (the true notification).
    bool WaitUntilCopied() {
        bool copied = false;
        QuillfenSDK::RemoteServicesManager::OnRemoteConfigFetched.Add(
            this, 1, [&](bool ok) { copied = copied || ok; });
        const bool done = StepUntil([&] { return copied; });
        QuillfenSDK::RemoteServicesManager::OnRemoteConfigFetched.Remove(this, 1);
        return done;
    }

    ScriptedConsentForm::Script consent;

  private:
    QuillfenSDK::ServicesSettings settings_;
    std::unique_ptr<engine::World> world_;
};
