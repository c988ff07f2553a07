// What one ClickHouse node ingests from many devices: 10,000 simulated devices, each posting
// its events in the game's row shape and batch size (up to 200 a batch), from several posting
// threads at once, at a loopback server of the bench's own (the store's test's helper). Reports
// rows per second and the table's size on disk per million events (after the parts merged,
// which is what the store holds for long).
//
// Two ways in: straight into the events table (one insert per device batch, as the game posts),
// and through a Buffer table in front of it, which gathers the small inserts into large blocks;
// and, for the size on disk, the same rows in a table sorted by device first.
//
//   build/clickhouse_bench [--benchmark_filter=Direct]
//
// Needs Debian's clickhouse-server; without it the bench says so and measures nothing.
#include "game/services/endpoint_url.h"
#include "game/services/event_store.h"
#include "support/clickhouse_server.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

namespace {

using QuillfenSDK::EventStore;
using QuillfenSDK::StoredEvent;

constexpr int kDevices = 10000;
constexpr size_t kBatch = 200;
constexpr int kPosters = 4;

// One server for the whole bench, stopped (by its pid) when the program exits.
ClickHouseServer* Server(std::string* error) {
    static std::unique_ptr<ClickHouseServer> server;
    static std::string startError;
    if (!server && startError.empty()) {
        server = std::make_unique<ClickHouseServer>();
        if (!server->Start(&startError) ||
            !server->RunScript(
                std::filesystem::path(TOLLBERRY_SOURCE_DIR) / "docs/analytics/schema.sql",
                &startError))
            server.reset();
    }
    if (error)
        *error = startError;
    return server.get();
}

// One device's batches, its events as a player's first days make them: each level started
// (some twice, after a loss and a retry), won, its attribution events, a video now and then,
// the first-time events and the session marks.
std::vector<std::string> DeviceBatches(int device, int64_t dayStartMs, size_t* rows) {
    std::mt19937_64 random(static_cast<uint64_t>(device) * 7919 + 1);
    const std::string id = EventStore::NewId(random);
    const std::string session = EventStore::NewId(random);
    std::vector<StoredEvent> events;
    int64_t timeMs = dayStartMs + static_cast<int64_t>(random() % 80000000);
    auto add = [&](const char* service, std::string name, nlohmann::json params = {}) {
        StoredEvent e;
        e.seq = static_cast<int64_t>(events.size()) + 1;
        e.id = EventStore::NewId(random);
        e.service = service;
        e.name = std::move(name);
        e.params = params.is_null() ? nlohmann::json::object() : std::move(params);
        timeMs += 1000 + static_cast<int64_t>(random() % 40000);
        e.timeMs = timeMs;
        e.session = session;
        events.push_back(std::move(e));
    };
    add("telemetry", "session_start");
    add("analytics", "First_tap");
    const int levels = 1 + static_cast<int>(random() % 20);
    for (int level = 1; level <= levels; ++level) {
        const std::string n = std::to_string(level);
        add("analytics", "start_level_" + n);
        if (level > 1)
            add("analytics", "Gd_start_level_" + n);
        if (random() % 4 == 0) {
            add("analytics", "Retry_level_" + n);
            add("analytics", "start_level_" + n);
        }
        add("attribution", "completed_level_" + n);
        add("analytics", "win_level_" + n);
        add("analytics", "Gd_win_level_" + n);
        if (random() % 2 == 0) {
            add("attribution", "af_rewarded_ad_displayed");
            add("analytics", "Reward_endgame");
        }
        add("attribution", "af_achieved_level", {{"complete_level", n}});
        if (level == 3)
            add("analytics", "Level_3_playtime", {{"time", 50.0}});
    }
    add("analytics", "session_2m");
    std::vector<std::string> batches;
    for (size_t start = 0; start < events.size(); start += kBatch) {
        std::string body;
        for (size_t i = start; i < std::min(events.size(), start + kBatch); ++i)
            body += EventStore::ToJsonLine(events[i], id) + "\n";
        batches.push_back(std::move(body));
    }
    *rows += events.size();
    return batches;
}

int64_t Scalar(ClickHouseServer& server, const std::string& sql) {
    const auto a = server.Query(sql);
    return a.Ok() ? std::stoll(a.body) : -1;
}

// Posts every device's batches into `table`; the rows end up in `stored` (the same table, or
// the one a Buffer table flushes to).
void PostDevices(benchmark::State& state, const std::string& table, const std::string& stored) {
    std::string error;
    ClickHouseServer* server = Server(&error);
    if (!server) {
        state.SkipWithError(("no ClickHouse server: " + error).c_str());
        return;
    }
    if (stored == "events_by_device") {
        // The same rows sorted by device first: a device's events lie together on disk. A
        // repeat still has the same sorting key (its device and id), so FINAL still drops it.
        server->Query("DROP TABLE IF EXISTS tollberry.events_by_device");
        server->Query(
            "CREATE TABLE tollberry.events_by_device AS tollberry.events ENGINE = "
            "ReplacingMergeTree PARTITION BY toDate(time) ORDER BY (device, id)");
    }
    const bool buffered = table != stored;
    if (buffered) {
        // Flushes when a layer holds 10 s of rows, 100,000 rows or 64 MiB, whichever first.
        server->Query("DROP TABLE IF EXISTS tollberry." + table);
        server->Query("CREATE TABLE tollberry." + table + " AS tollberry." + stored +
                      " ENGINE = Buffer(tollberry, " + stored +
                      ", 4, 1, 10, 10000, 100000, 1000000, 67108864)");
    }
    // Every batch first, so the clock sees only the posting.
    size_t rows = 0;
    std::vector<std::string> batches;
    const int64_t day = 1798070400000LL;  // a day of 2026
    for (int d = 0; d < kDevices; ++d)
        for (std::string& b : DeviceBatches(d, day, &rows))
            batches.push_back(std::move(b));
    size_t bytes = 0;
    for (const std::string& b : batches)
        bytes += b.size();
    const std::string target =
        QuillfenSDK::EndpointUrl::Encoded(std::string("/?query=INSERT INTO tollberry.") + table +
                                          " FORMAT JSONEachRow&date_time_input_format=best_effort");
    int64_t failures = 0;
    double seconds = 0;
    for (auto _ : state) {
        server->Query("TRUNCATE TABLE tollberry." + stored);
        std::atomic<size_t> next{0};
        std::atomic<int64_t> failed{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> posters;
        for (int p = 0; p < kPosters; ++p)
            posters.emplace_back([&] {
                httplib::Client client("127.0.0.1", server->Port());
                client.set_keep_alive(true);
                // Headers and body go in two writes: without this each waits for a delayed ACK.
                client.set_tcp_nodelay(true);
                client.set_read_timeout(60, 0);
                for (size_t i; (i = next.fetch_add(1)) < batches.size();) {
                    auto res = client.Post(target.c_str(), batches[i], "application/x-ndjson");
                    if (!res || res->status != 200)
                        failed.fetch_add(1);
                }
            });
        for (std::thread& t : posters)
            t.join();
        if (buffered)
            server->Query("OPTIMIZE TABLE tollberry." + table);  // flushes the buffer
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        failures = failed.load();
        state.SetIterationTime(seconds);
    }
    const int64_t kept = Scalar(*server, "SELECT count() FROM tollberry." + stored + " FINAL");
    const std::string parts =
        "FROM system.parts WHERE database = 'tollberry' AND table = '" + stored + "' AND active";
    const int64_t partsBefore = Scalar(*server, "SELECT count() " + parts);
    // Merged down to one part a day (an OPTIMIZE is refused while a background merge runs).
    for (int attempt = 0; attempt < 50 && Scalar(*server, "SELECT count() " + parts) > 1;
         ++attempt) {
        server->Query("OPTIMIZE TABLE tollberry." + stored + " FINAL");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.counters["parts_after_merge"] =
        static_cast<double>(Scalar(*server, "SELECT count() " + parts));
    const int64_t onDisk = Scalar(*server, "SELECT sum(bytes_on_disk) " + parts);
    state.counters["devices"] = kDevices;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_stored"] = static_cast<double>(kept);
    state.counters["batches"] = static_cast<double>(batches.size());
    state.counters["failed_batches"] = static_cast<double>(failures);
    state.counters["rows_per_s"] = static_cast<double>(rows) / seconds;
    state.counters["json_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["parts_before_merge"] = static_cast<double>(partsBefore);
    state.counters["MiB_per_million_rows"] =
        static_cast<double>(onDisk) / (1024.0 * 1024.0) / (static_cast<double>(kept) / 1e6);
}

void BM_DeviceBatchesDirect(benchmark::State& state) { PostDevices(state, "events", "events"); }
void BM_DeviceBatchesThroughBuffer(benchmark::State& state) {
    PostDevices(state, "events_buffer", "events");
}
void BM_DeviceBatchesSortedByDevice(benchmark::State& state) {
    PostDevices(state, "events_by_device_buffer", "events_by_device");
}

BENCHMARK(BM_DeviceBatchesDirect)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DeviceBatchesThroughBuffer)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DeviceBatchesSortedByDevice)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
