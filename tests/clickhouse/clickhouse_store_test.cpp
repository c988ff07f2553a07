// The events in a real ClickHouse store. One server for the whole run, on loopback at a free
// port: the schema of docs/analytics is created, a fresh save plays levels 1 to 5 headless
// (the campaign run, the privacy question accepted) posting its events through a relay that
// kills the game once just after the server took a batch and before the game heard so, the
// game is launched again and sends the rest. Then every event of the device's store must be in
// the table exactly once (FINAL), in the device's order, and every day-one query must answer
// what the play produced.
//
// Skipped, with the reason, only when clickhouse-server is not installed.
#include "engine/prefs/preference_store.h"
#include "game/services/endpoint_url.h"
#include "game/services/event_store.h"
#include "game/services/service_backends.h"
#include "support/clickhouse_server.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;
using QuillfenSDK::EventStore;
using QuillfenSDK::StoredEvent;

const fs::path kSource = TOLLBERRY_SOURCE_DIR;
const char* kInsert =
    "INSERT INTO tollberry.events FORMAT JSONEachRow&date_time_input_format=best_effort"
    "&input_format_skip_unknown_fields=1";
// The batch whose answer the game never hears: two are marked sent before it.
constexpr int kKillAtBatch = 3;
constexpr int kBatchSize = 5;

// One row as the store should hold it.
struct Row {
    std::string device;
    StoredEvent event;
};

// Between the game and the server: passes every batch on, counts the ids it passed, and once
// kills the game right after the server took a batch. Batches wait until the levels are
// played, so the kill lands in the upload and not in a level.
class KillingRelay {
  public:
    explicit KillingRelay(int serverPort) : serverPort_(serverPort) {
        server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                opened_.wait_for(lock, std::chrono::seconds(60), [this] { return open_; });
            }
            httplib::Client store("127.0.0.1", serverPort_);
            httplib::Headers headers;
            if (req.has_header("Authorization"))
                headers.emplace("Authorization", req.get_header_value("Authorization"));
            auto answer = store.Post(req.target.c_str(), headers, req.body, "application/x-ndjson");
            const bool taken = answer && answer->status == 200;
            std::lock_guard<std::mutex> lock(mutex_);
            authorization_ = req.get_header_value("Authorization");
            if (taken) {
                std::istringstream lines(req.body);
                std::string line;
                while (std::getline(lines, line))
                    ++passed_[nlohmann::json::parse(line).at("id").get<std::string>()];
            }
            if (taken && ++taken_ == kKillAtBatch && game_ > 0) {
                ::kill(game_, SIGKILL);
                killed_ = true;
                game_ = -1;
                res.status = 502;
                return;
            }
            res.status = answer ? answer->status : 502;
            res.body = answer ? answer->body : "";
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~KillingRelay() {
        Open();
        server_.stop();
        thread_.join();
    }

    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/?query=" + kInsert;
    }
    void Watch(pid_t game) {
        std::lock_guard<std::mutex> lock(mutex_);
        game_ = game;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool Killed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return killed_;
    }
    std::map<std::string, int> Passed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return passed_;
    }
    std::string Authorization() {
        std::lock_guard<std::mutex> lock(mutex_);
        return authorization_;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int serverPort_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    pid_t game_ = -1;
    bool killed_ = false;
    int taken_ = 0;
    std::map<std::string, int> passed_;
    std::string authorization_;
};

struct Launch {
    int status = -1;  // as waitpid gives it
    std::string out;
};

// Runs the campaign tool; relay (if set) watches it and opens once it printed its report.
Launch RunCampaign(const fs::path& dataDir, const std::string& endpoint, KillingRelay* relay) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::setenv("TOLLBERRY_EVENTS_USER", ClickHouseServer::GAME_USER, 1);
        ::setenv("TOLLBERRY_EVENTS_PASSWORD", ClickHouseServer::GAME_PASSWORD, 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string dir = dataDir.string(), batch = std::to_string(kBatchSize);
        ::execl(TOLLBERRY_CAMPAIGN_RUN, TOLLBERRY_CAMPAIGN_RUN, "--levels", "5", "--data-dir",
                dir.c_str(), "--events-endpoint", endpoint.c_str(), "--events-batch", batch.c_str(),
                "--until-sent", "60", nullptr);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (relay)
        relay->Watch(pid);
    Launch launch;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        launch.out.append(buffer, static_cast<size_t>(n));
        if (relay && launch.out.find("home_visits ") != std::string::npos)
            relay->Open();
    }
    ::close(pipeFds[0]);
    ::waitpid(pid, &launch.status, 0);
    return launch;
}

std::string Day(int64_t timeMs) {
    const std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The number after "<word>_level_" in a name, 0 when there is none.
int LevelOf(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0)
        return 0;
    try {
        return std::stoi(name.substr(prefix.size()));
    } catch (...) {
        return 0;
    }
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Another device's day: a level won, a retry, a booster bought and one by video, and a store
// that overflowed; on a day of its own.
std::vector<Row> FixtureDevice() {
    const struct {
        const char* service;
        const char* name;
        nlohmann::json params;
    } script[] = {
        {"analytics", "start_level_1", {}},  {"analytics", "First_tap", {}},
        {"analytics", "win_level_1", {}},    {"analytics", "start_level_2", {}},
        {"analytics", "Coin_Shuffle", {}},   {"analytics", "Retry_level_2", {}},
        {"analytics", "start_level_2", {}},  {"attribution", "af_rewarded_ad_displayed", {}},
        {"analytics", "Reward_Shuffle", {}}, {"store", "events_dropped", {{"count", 37}}},
    };
    std::mt19937_64 random(7);
    std::vector<Row> rows;
    int64_t seq = 0;
    for (const auto& s : script) {
        Row r;
        r.device = "fixture-device";
        r.event.seq = ++seq;
        r.event.id = EventStore::NewId(random);
        r.event.service = s.service;
        r.event.name = s.name;
        r.event.params = s.params.is_null() ? nlohmann::json::object() : s.params;
        r.event.timeMs = 981158400000LL + seq * 1000;  // 2001-02-03
        r.event.session = "fixture-session";
        rows.push_back(r);
    }
    return rows;
}

// What each day-one query must answer for these rows, as TabSeparatedWithNames, worked out
// here from the events themselves.
std::map<std::string, std::string> Expected(const std::vector<Row>& rows) {
    std::map<std::string, std::string> out;
    {
        std::map<std::string, std::pair<std::set<std::string>, int>> days;
        for (const Row& r : rows) {
            auto& d = days[Day(r.event.timeMs)];
            d.first.insert(r.device);
            ++d.second;
        }
        std::string t = "day\tplayers\tevents\n";
        for (auto& [day, d] : days)
            t += fmt::format("{}\t{}\t{}\n", day, d.first.size(), d.second);
        out["players_per_day"] = t;
    }
    {
        struct Counts {
            int started = 0, won = 0, retried = 0;
            std::set<std::string> players;
        };
        std::map<int, Counts> levels;
        for (const Row& r : rows) {
            if (r.event.service != "analytics")
                continue;
            if (int n = LevelOf(r.event.name, "start_level_")) {
                ++levels[n].started;
                levels[n].players.insert(r.device);
            } else if (int w = LevelOf(r.event.name, "win_level_")) {
                ++levels[w].won;
            } else if (int k = LevelOf(r.event.name, "Retry_level_")) {
                ++levels[k].retried;
            }
        }
        std::string t = "level\tstarted\tplayers_started\twon\tretried\n";
        for (auto& [level, c] : levels)
            t += fmt::format("{}\t{}\t{}\t{}\t{}\n", level, c.started, c.players.size(), c.won,
                             c.retried);
        out["level_funnel"] = t;
    }
    {
        std::map<std::string, int> furthest;
        for (const Row& r : rows)
            furthest[r.device] = std::max(furthest[r.device], LevelOf(r.event.name, "win_level_"));
        std::map<int, int> players;
        for (auto& [device, level] : furthest)
            ++players[level];
        std::string t = "furthest_won\tstopped_at\tplayers\n";
        for (auto& [level, n] : players)
            t += fmt::format("{}\t{}\t{}\n", level, level + 1, n);
        out["where_players_stop"] = t;
    }
    {
        std::map<std::string, std::vector<const StoredEvent*>> byDevice;
        for (const Row& r : rows)
            if (r.event.service == "analytics" || r.event.service == "attribution")
                byDevice[r.device].push_back(&r.event);
        std::map<int, std::array<int, 4>> levels;
        for (auto& [device, events] : byDevice) {
            std::sort(events.begin(), events.end(),
                      [](const StoredEvent* a, const StoredEvent* b) { return a->seq < b->seq; });
            int level = 0;
            for (const StoredEvent* e : events) {
                if (int n = LevelOf(e->name, "start_level_"))
                    level = n;
                auto& c = levels[level];
                c[0] += StartsWith(e->name, "Coin_");
                c[1] += StartsWith(e->name, "Reward_") && e->name != "Reward_endgame";
                c[2] += e->name == "Reward_endgame";
                c[3] += e->name == "af_rewarded_ad_displayed";
            }
        }
        std::string t = "level\tboosters_bought\tboosters_by_video\tcoins_doubled\tvideos_shown\n";
        for (auto& [level, c] : levels)
            if (c[0] + c[1] + c[2] + c[3] > 0)
                t += fmt::format("{}\t{}\t{}\t{}\t{}\n", level, c[0], c[1], c[2], c[3]);
        out["boosters_and_videos_per_level"] = t;
    }
    {
        std::map<std::string, std::pair<std::set<std::string>, int64_t>> days;
        for (const Row& r : rows)
            if (r.event.name == "events_dropped") {
                auto& d = days[Day(r.event.timeMs)];
                d.first.insert(r.device);
                d.second += r.event.params.value("count", 0);
            }
        std::string t = "day\tdevices\tevents_dropped\n";
        for (auto& [day, d] : days)
            t += fmt::format("{}\t{}\t{}\n", day, d.first.size(), d.second);
        out["events_dropped"] = t;
    }
    return out;
}

class ClickHouseStoreTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (ClickHouseServer::Binary().empty()) {
            skip_ = "clickhouse-server is not installed (Debian's clickhouse-server package)";
            return;
        }
        server_ = new ClickHouseServer();
        std::string error;
        if (!server_->Start(&error) ||
            !server_->RunScript(kSource / "docs/analytics/schema.sql", &error)) {
            setupError_ = error;
            return;
        }
        dataDir_ = server_->Dir() / "device";
        relay_ = new KillingRelay(server_->Port());
        first_ = RunCampaign(dataDir_, relay_->Url(), relay_);
        second_ = RunCampaign(dataDir_, relay_->Url(), nullptr);

        std::string storeError;
        auto store = EventStore::OpenExisting(dataDir_ / EventStore::FILE_NAME, &storeError);
        if (!store) {
            setupError_ = "the device's event store: " + storeError;
            return;
        }
        device_ = engine::PreferenceStore::Open(dataDir_ / "prefs.db")
                      ->GetString(QuillfenSDK::ServiceBackends::DEVICE_ID_KEY);
        for (StoredEvent& e : store->Query(std::nullopt, std::nullopt))
            played_.push_back({device_, std::move(e)});
        // The other device's rows go in twice, as a retried batch would.
        std::string body;
        for (const Row& r : FixtureDevice())
            body += EventStore::ToJsonLine(r.event, r.device) + "\n";
        for (int copy = 0; copy < 2; ++copy) {
            auto a = server_->Query(
                body, QuillfenSDK::EndpointUrl::Encoded(std::string("query=") + kInsert));
            if (!a.Ok())
                setupError_ = "the fixture's rows: " + a.body;
        }
    }
    static void TearDownTestSuite() {
        delete relay_;
        relay_ = nullptr;
        delete server_;  // stops the server by its pid
        server_ = nullptr;
    }
    void SetUp() override {
        if (!skip_.empty())
            GTEST_SKIP() << skip_;
        ASSERT_EQ(setupError_, "");
    }

    static std::string Tsv(const std::string& sql) {
        auto a = server_->Query(sql + " FORMAT TabSeparatedWithNames");
        EXPECT_TRUE(a.Ok()) << sql << "\n-> " << a.body;
        return a.body;
    }

    static inline std::string skip_, setupError_, device_;
    static inline ClickHouseServer* server_ = nullptr;
    static inline KillingRelay* relay_ = nullptr;
    static inline fs::path dataDir_;
    static inline Launch first_, second_;
    static inline std::vector<Row> played_;
};

TEST_F(ClickHouseStoreTest, AKillMidUploadStillLeavesEveryEventInTheTableOnceInTheDevicesOrder) {
    // The first launch played the five levels and was killed inside the upload; the second
    // sent the rest and ended with nothing unsent.
    EXPECT_NE(first_.out.find("levels_won 5"), std::string::npos) << first_.out;
    ASSERT_TRUE(relay_->Killed()) << first_.out;
    EXPECT_TRUE(WIFSIGNALED(first_.status) && WTERMSIG(first_.status) == SIGKILL);
    EXPECT_TRUE(WIFEXITED(second_.status) && WEXITSTATUS(second_.status) == 0) << second_.out;
    EXPECT_NE(second_.out.find("unsent 0"), std::string::npos) << second_.out;
    // The batch the game never heard about reached the server twice.
    int repeated = 0;
    for (auto& [id, times] : relay_->Passed())
        repeated += times > 1;
    EXPECT_GE(repeated, 1);
    // The game signed in as the store's user ("game:test-only-password").
    EXPECT_EQ(relay_->Authorization(), "Basic Z2FtZTp0ZXN0LW9ubHktcGFzc3dvcmQ=");

    ASSERT_EQ(device_.size(), 36u);
    ASSERT_GT(played_.size(), 40u);
    std::string expected = "id\tseq\tservice\tname\tparams\tv\n";
    for (const Row& r : played_)
        expected +=
            fmt::format("{}\t{}\t{}\t{}\t{}\t{}\n", r.event.id, r.event.seq, r.event.service,
                        r.event.name, r.event.params.dump(), EventStore::ROW_VERSION);
    EXPECT_EQ(Tsv(fmt::format("SELECT toString(id) AS id, seq, service, name, params, v FROM "
                              "tollberry.events FINAL WHERE device = '{}' ORDER BY seq",
                              device_)),
              expected);
    // Nothing else is this device's.
    EXPECT_EQ(Tsv("SELECT uniqExact(device) AS devices FROM tollberry.events FINAL"),
              "devices\n2\n");
}

TEST_F(ClickHouseStoreTest, EveryDayOneQueryAnswersWhatThePlayProduced) {
    std::vector<Row> rows = played_;
    for (const Row& r : FixtureDevice())
        rows.push_back(r);
    const std::map<std::string, std::string> expected = Expected(rows);
    const auto queries = ClickHouseServer::NamedQueries(kSource / "docs/analytics/queries.sql");
    std::set<std::string> names;
    for (auto& [name, sql] : queries)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"players_per_day", "level_funnel", "where_players_stop",
                                            "boosters_and_videos_per_level", "events_dropped"}));
    std::map<std::string, std::string> answers;
    for (auto& [name, sql] : queries) {
        answers[name] = Tsv(sql);
        EXPECT_EQ(answers[name], expected.at(name)) << name;
    }
    // What the campaign is known to do: each of the five levels started once and won once with
    // no retry (the fixture adds its level 1 and 2), odd levels' coins doubled by a video.
    const std::string funnel = answers["level_funnel"];
    EXPECT_NE(funnel.find("\n1\t2\t2\t2\t0\n"), std::string::npos) << funnel;
    EXPECT_NE(funnel.find("\n2\t3\t2\t1\t1\n"), std::string::npos) << funnel;
    for (int level = 3; level <= 5; ++level)
        EXPECT_NE(funnel.find(fmt::format("\n{}\t1\t1\t1\t0\n", level)), std::string::npos)
            << funnel;
    EXPECT_NE(answers["where_players_stop"].find("\n5\t6\t1\n"), std::string::npos);
    EXPECT_NE(answers["events_dropped"].find("2001-02-03\t1\t37\n"), std::string::npos);
    std::cout << "day-one answers:\n";
    for (auto& [name, text] : answers)
        std::cout << "-- " << name << "\n" << text;
}

}  // namespace
