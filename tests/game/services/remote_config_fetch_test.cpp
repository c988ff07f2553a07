/*
 * Tests how remote configuration is fetched, parsed, cached and put to use. A local server offers
 * one path for each kind of answer, and the first cases call the static Fetch and ParseDocument
 * directly to see which outcome each answer becomes. The later ones drive a whole service in its
 * required order: FetchAsync, wait for FetchReady, CompleteFetch, then Activate, before which
 * fetched values are not visible. A cache file carries the document and its ETag from one service
 * object to the next.
 */
#include "game/services/remote_config_service.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace QuillfenSDK {
namespace {

using Kind = FetchResult::Kind;
namespace fs = std::filesystem;

// The fraction is there on purpose for the checks: a fetch must hand back 7.9 as it is, without
// turning it into a whole number.
constexpr const char* kDocument = R"({"hien_qc": false, "rating_location": 7.9})";

// One server for the table: each path answers the way one kind of server misbehaves.
class RemoteConfigFetchTest : public ::testing::Test {
  protected:
    // The paths are registered before the server starts. Handlers that count use atomics, since
    // they run on the server's side while the test reads the numbers.
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            // The quotes are part of an ETag, so the value has to come back with them to match.
            if (req.get_header_value("If-None-Match") == "\"v1\"") {
                ++notModified;
                res.status = 304;
                return;
            }
            res.set_header("ETag", "\"v1\"");
            res.set_content(kDocument, "application/json");
        });
        http.Get("/missing",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        http.Get("/broken",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        http.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_header("Retry-After", "120");
        });
        // The same answer as /busy, but counted, so a case can prove that a second fetch never
        // reached the server.
        http.Get("/count-busy", [this](const httplib::Request&, httplib::Response& res) {
            ++busyRequests;
            res.status = 429;
            res.set_header("Retry-After", "60");
        });
        http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Three times the 0.5 s limit, and also beyond the 1 s bound the table checks, so a
            // fetch that waited for the answer would be noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content(kDocument, "application/json");
        });
        http.Get("/garbled", [](const httplib::Request&, httplib::Response& res) {
            // Cut off in the middle of "true", as when a transfer breaks.
            res.set_content("{\"hien_qc\": tru", "application/json");
        });
        http.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // Well-formed JSON of over 4096 bytes against a limit of 1024, so size alone is the
            // reason for refusing it.
            res.set_content("{\"k\": \"" + std::string(4096, 'x') + "\"}", "application/json");
        });
        http.Get("/list", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1, 2]", "application/json");
        });
        server.Start();
        // Both limits are kept small so that the slow and the huge answer run into them quickly.
        limits.timeLimitSeconds = 0.5;
        limits.maxBytes = 1024;
    }
    // An empty etag asks for the document unconditionally; a known one lets the server answer 304.
    FetchResult Fetch(const std::string& path, const std::string& etag = "") {
        return RemoteConfigService::Fetch(server.Url(path), etag, limits, cancel);
    }

    std::atomic<int> notModified{0};
    std::atomic<int> busyRequests{0};
    LoopbackServer server;
    RemoteConfigService::Limits limits;
    std::atomic<bool> cancel{false};
};

TEST_F(RemoteConfigFetchTest, EachAnswerOfTheServerBecomesOneOutcome) {
    const struct {
        const char* path;
        const char* etag;
        Kind kind;
        const char* problem;  // a part of the reason, when it fails
    } cases[] = {
        {"/ok", "", Kind::Document, ""},
        {"/ok", "\"v1\"", Kind::NotModified, ""},
        {"/missing", "", Kind::Failed, "HTTP 404"},
        {"/broken", "", Kind::Failed, "HTTP 500"},
        {"/busy", "", Kind::Throttled, "HTTP 429"},
        {"/slow", "", Kind::Failed, "within 0.5 s"},
        {"/garbled", "", Kind::Failed, "not JSON"},
        {"/huge", "", Kind::Failed, "1024 byte limit"},
        {"/list", "", Kind::Failed, "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto started = std::chrono::steady_clock::now();
        const FetchResult r = Fetch(c.path, c.etag);
        EXPECT_EQ(r.kind, c.kind);
        // The successful rows expect an empty part, which is found in any text, so this line only
        // tests the failing ones.
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
        // A reason has to fit on one log line, even when it comes from a parser's message.
        EXPECT_EQ(r.problem.find('\n'), std::string::npos);
        // Nothing waits past the time limit, however slow the server.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    }
    const FetchResult ok = Fetch("/ok");
    EXPECT_EQ(ok.etag, "\"v1\"");
    EXPECT_EQ(ok.values.at("rating_location"), 7.9);
    // The wait is taken from the Retry-After header, in seconds.
    EXPECT_EQ(Fetch("/busy").retryAfterSeconds, 120.0);
}

TEST_F(RemoteConfigFetchTest, NoServerAtAllIsAnErrorNotAHang) {
    LoopbackServer closed;
    // Starting and stopping a server yields a port number on which nothing listens any more.
    const int port = closed.Start();
    closed.Stop();
    const FetchResult r = RemoteConfigService::Fetch(
        "http://127.0.0.1:" + std::to_string(port) + "/x", "", limits, cancel);
    EXPECT_EQ(r.kind, Kind::Failed);
    EXPECT_FALSE(r.problem.empty());
}

TEST_F(RemoteConfigFetchTest, OnlyHttpAndFilesAreSources) {
    const FetchResult r = RemoteConfigService::Fetch("ftp://127.0.0.1/x", "", limits, cancel);
    EXPECT_EQ(r.kind, Kind::Failed);
}

TEST(RemoteConfigDocumentTest, ValuesThatAreNotScalarsAreLeftOutOneLineEach) {
    // Of the six entries a, b and c are kept; null, the object and the list are refused one by one
    // without failing the document.
    const FetchResult r = RemoteConfigService::ParseDocument(
        R"({"a": 1, "b": "x", "c": true, "d": null, "e": {"f": 1}, "g\nh": [1]})", 4096);
    ASSERT_EQ(r.kind, Kind::Document);
    EXPECT_EQ(r.values.size(), 3u);
    ASSERT_EQ(r.refusals.size(), 3u);
    // One refused key holds a real line break, written \n in the JSON, and it must not break the
    // line that reports it.
    for (const std::string& line : r.refusals)
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // A number JSON cannot hold is a refusal of the document, not a crash.
    EXPECT_EQ(RemoteConfigService::ParseDocument(R"({"a": 1e400})", 4096).kind, Kind::Failed);
}

// The service in a run: a fetch answered 200 then "not modified" keeps the cached values, and a
// throttle stops the next fetch without asking the server.
class RemoteConfigServiceTest : public RemoteConfigFetchTest {
  protected:
    // Process id and case name keep parallel runs out of each other's cache. The folder is not
    // created here; removing one that does not exist does no harm.
    fs::path dir = fs::temp_directory_path() /
                   ("tollberry-rc-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { fs::remove_all(dir); }
    // Waits up to 5 s for the fetch and then completes it. The result is true when the fetch
    // failed, so the good cases expect false.
    static bool Complete(RemoteConfigService& service) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!service.FetchReady() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return service.CompleteFetch();
    }
};

TEST_F(RemoteConfigServiceTest, NotModifiedAnswersWithTheCachedDocumentInTheNextRun) {
    {
        // The block ends the first service, so the second can know the document only through the
        // cache file.
        RemoteConfigService service(server.Url("/ok"), limits, dir / "cache.json");
        service.FetchAsync();
        EXPECT_FALSE(Complete(service));
        EXPECT_EQ(service.Info().status, LastFetchStatus::Success);
        EXPECT_FALSE(service.GetValue("hien_qc"));  // fetched, not yet active
        service.Activate();
        EXPECT_EQ(service.GetValue("hien_qc")->value, false);
    }
    // Same source, new run: the ETag goes along and the 304 keeps the document.
    RemoteConfigService again(server.Url("/ok"), limits, dir / "cache.json");
    // Read before any fetch: a document that was activated in the last run is in force from the
    // start.
    EXPECT_EQ(again.GetValue("rating_location")->value, 7.9);
    again.FetchAsync();
    EXPECT_FALSE(Complete(again));
    EXPECT_EQ(again.Info().status, LastFetchStatus::Success);
    again.Activate();
    EXPECT_EQ(again.GetValue("rating_location")->value, 7.9);
    // Exactly one 304 proves that the ETag was read back from the cache and sent along.
    EXPECT_EQ(notModified.load(), 1);
}

TEST_F(RemoteConfigServiceTest, ThrottledServerIsNotAskedAgainBeforeRetryAfter) {
    RemoteConfigService service(server.Url("/count-busy"), limits, {});
    service.FetchAsync();
    EXPECT_TRUE(Complete(service));
    EXPECT_EQ(service.Info().reason, FetchFailureReason::Throttled);
    const auto wait = service.Info().throttledEndTime - std::chrono::system_clock::now();
    // The server asked for 60 s; the 5 s less allow for the time the case itself takes.
    EXPECT_GT(wait, std::chrono::seconds(55));
    service.FetchAsync();
    EXPECT_TRUE(service.FetchReady());  // answered at once
    EXPECT_TRUE(Complete(service));
    EXPECT_EQ(service.Info().reason, FetchFailureReason::Throttled);
    // The second fetch failed as throttled as well, yet the server saw one request, so it was
    // refused on this side.
    EXPECT_EQ(busyRequests.load(), 1);
}

TEST_F(RemoteConfigServiceTest, NoSourceFailsAtOnceWithNoReason) {
    // An empty source is ready at once and counts as a failure, but its reason stays None, which
    // tells it from a server that failed or throttled.
    RemoteConfigService service("", limits, {});
    service.FetchAsync();
    EXPECT_TRUE(service.FetchReady());
    EXPECT_TRUE(service.CompleteFetch());
    EXPECT_EQ(service.Info().status, LastFetchStatus::Failure);
    EXPECT_EQ(service.Info().reason, FetchFailureReason::None);
}

TEST_F(RemoteConfigServiceTest, ADamagedCacheIsReplacedByTheNextFetch) {
    // The folder has to be made by hand here, because the broken file must be in place before the
    // service is constructed.
    fs::create_directories(dir);
    std::ofstream(dir / "cache.json") << "\x01{not json";
    RemoteConfigService service(server.Url("/ok"), limits, dir / "cache.json");
    // A cache that cannot be parsed gives no values, but it must not keep the next fetch from
    // working.
    EXPECT_FALSE(service.GetValue("hien_qc"));
    service.FetchAsync();
    EXPECT_FALSE(Complete(service));
    service.Activate();
    EXPECT_EQ(service.GetValue("hien_qc")->value, false);
}

}  // namespace
}  // namespace QuillfenSDK
