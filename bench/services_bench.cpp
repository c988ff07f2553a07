// The services' cost on the main thread. An event append commits to the SQLite event store
// before it returns (target: under 50 us). A board frame of level 20 while the remote fetch
// waits on a slow server and the sender posts batches to a collector: the frame must not feel
// either (target: no frame over 1/60 s caused by them); the same frames without the services'
// traffic are the baseline.
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/app/board_session.h"
#include "game/services/consent_manager.h"
#include "game/services/event_sender.h"
#include "game/services/event_store.h"
#include "game/services/remote_services_manager.h"
#include "game/services/service_backends.h"
#include "game/services/services_root.h"
#include "game/services/services_settings.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path TempDir(const std::string& tag) {
    fs::path dir =
        fs::temp_directory_path() / ("tollberry-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_EventAppendDurable(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const fs::path dir = TempDir("append");
    auto store = QuillfenSDK::EventStore::Open(dir / "events.db", 10000000);
    const nlohmann::json params = {{"time", 40.0}};
    for (auto _ : state)
        benchmark::DoNotOptimize(store->Append("analytics", "win_level_7", params, "session"));
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_EventAppendDurable)->Unit(benchmark::kMicrosecond);

// The start-up's open of an event store of state.range(0) events, which checks the whole file
// first (a full store holds 100000).
void BM_EventStoreOpenWithCheck(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    const fs::path dir = TempDir("open");
    {
        auto store = QuillfenSDK::EventStore::Open(dir / "events.db", 10000000);
        const nlohmann::json params = {{"time", 40.0}};
        for (int64_t i = 0; i < state.range(0); ++i)
            store->Append("analytics", "win_level_7", params, "session");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QuillfenSDK::EventStore::Open(dir / "events.db", 10000000));
    fs::remove_all(dir);
}
BENCHMARK(BM_EventStoreOpenWithCheck)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A remote-config server that answers after two seconds, and a collector that takes 20 ms a
// batch, on loopback.
struct Servers {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::atomic<long> lines{0};
    Servers() {
        http.Get("/remote", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            res.set_content(R"({"rating_location": 7})", "application/json");
        });
        http.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lines += std::count(req.body.begin(), req.body.end(), '\n');
            res.status = 200;
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~Servers() {
        http.stop();
        thread.join();
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

void BoardFrames(benchmark::State& state, bool traffic) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    Servers servers;
    const fs::path dir = TempDir(traffic ? "traffic" : "quiet");
    QuillfenSDK::ServicesSettings settings;
    settings.dataDir = dir;
    settings.showAdsOnFreshInstall = false;
    if (traffic) {
        settings.remoteConfigSource = servers.Url("/remote");
        settings.eventsEndpoint = servers.Url("/events");
        settings.eventsBatchSize = 50;
    }
    QuillfenSDK::ServicesSettings::SetCurrent(settings);
    QuillfenSDK::ServicesRoot::ResetForNewRun(true);
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::Open(dir / "prefs.db"));
    // A player who accepted the privacy question: the fetch and the posts go out.
    engine::PreferenceStore::Current().SetInt(QuillfenSDK::ConsentManager::ANSWER_KEY, 1);
    double slowest = 0, total = 0;
    long frames = 0, late = 0;
    {
        BoardSession::Options options;
        options.freshStore = false;
        BoardSession session(options);
        session.LoadLevel(20);
        for (auto _ : state) {
            // Frames while the fetch is in flight and the sender has work: a few events each.
            const auto start = Clock::now();
            session.Step();
            if (traffic)
                for (int i = 0; i < 3; ++i)
                    QuillfenSDK::ServiceBackends::Current().Record("analytics", "bench_event");
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(spent);
            slowest = std::max(slowest, spent);
            total += spent;
            late += spent > 1.0 / 60.0;
            ++frames;
            // Real time passes between frames, as on a device at 60 Hz.
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["mean_ms"] = frames ? total / frames * 1000.0 : 0;
    state.counters["over_1_60s"] = static_cast<double>(late);
    state.counters["uploaded"] = static_cast<double>(servers.lines.load());
    QuillfenSDK::ServicesRoot::ResetForNewRun(true);
    engine::PreferenceStore::SetCurrent(nullptr);
    fs::remove_all(dir);
}

void BM_BoardFrameQuiet(benchmark::State& state) { BoardFrames(state, false); }
void BM_BoardFrameWhileFetchAndUpload(benchmark::State& state) { BoardFrames(state, true); }
BENCHMARK(BM_BoardFrameQuiet)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameWhileFetchAndUpload)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
