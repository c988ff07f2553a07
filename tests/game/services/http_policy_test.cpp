#include "game/services/http_policy.h"
#include "game/services/event_sender.h"
#include "game/services/event_store.h"
#include "game/services/remote_config_service.h"
#include "support/loopback_server.h"
#include "support/services_run.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <mutex>

namespace QuillfenSDK {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A transport that answers from a table of URL -> (status, Location) and notes each request.
class ScriptedTransport {
  public:
    std::map<std::string, std::pair<long, std::string>> answers;
    std::vector<std::string> asked;
    HttpPolicy::Transport Get() {
        return [this](const HttpRequest& request, const std::atomic<bool>*) {
            asked.push_back(request.url);
            HttpResponse r;
            auto it = answers.find(request.url);
            if (it == answers.end()) {
                r.status = 200;
                return r;
            }
            r.status = it->second.first;
            r.location = it->second.second;
            return r;
        };
    }
};

TEST(HttpPolicyTest, RemoteValuesFollowRedirectsOnlyOnTheSameHostAndNeverDownToHttp) {
    const struct {
        const char* name;
        const char* from;
        long status;
        const char* location;
        long finalStatus;
        const char* error;  // a part of the refusal; empty when followed
        const char* lastAsked;
    } cases[] = {
        {"a path on the same host", "http://a.test/x", 302, "/y", 200, "", "http://a.test/y"},
        {"a relative path", "http://a.test/d/x?q=1", 307, "y", 200, "", "http://a.test/d/y"},
        {"up to https", "http://a.test/x", 301, "https://a.test/y", 200, "", "https://a.test/y"},
        {"another port, same host", "http://a.test/x", 308, "http://a.test:8080/y", 200, "",
         "http://a.test:8080/y"},
        {"another host", "http://a.test/x", 302, "http://b.test/y", 302, "another host",
         "http://a.test/x"},
        {"another host, scheme-relative", "https://a.test/x", 302, "//b.test/y", 302,
         "another host", "https://a.test/x"},
        {"user info does not make a host", "http://a.test/x", 302, "http://a.test@b.test/y", 302,
         "another host", "http://a.test/x"},
        {"https down to http", "https://a.test/x", 302, "http://a.test/y", 302, "plain http",
         "https://a.test/x"},
        {"not http at all", "http://a.test/x", 302, "file:///etc/passwd", 302, "not http(s)",
         "http://a.test/x"},
        {"not modified is an answer", "http://a.test/x", 304, "", 304, "", "http://a.test/x"},
        {"a redirect with nowhere to go", "http://a.test/x", 302, "", 302, "", "http://a.test/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedTransport t;
        t.answers[c.from] = {c.status, c.location};
        HttpRequest request;
        request.url = c.from;
        const HttpResponse r = HttpPolicy::Exchange(
            request, HttpPolicy::Redirects::SameHostNoDowngrade, nullptr, t.Get());
        EXPECT_EQ(r.status, c.finalStatus);
        if (*c.error) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
        }
        EXPECT_EQ(t.asked.back(), c.lastAsked);
    }
}

TEST(HttpPolicyTest, EventPostsFollowNoRedirectAndLoopsEndAfterThree) {
    ScriptedTransport t;
    t.answers["http://a.test/e"] = {307, "http://a.test/elsewhere"};
    HttpRequest post;
    post.url = "http://a.test/e";
    post.method = "POST";
    const HttpResponse r =
        HttpPolicy::Exchange(post, HttpPolicy::Redirects::None, nullptr, t.Get());
    EXPECT_EQ(r.status, 307);
    EXPECT_EQ(r.location, "http://a.test/elsewhere");
    EXPECT_EQ(t.asked.size(), 1u);

    ScriptedTransport loop;
    loop.answers["http://a.test/1"] = {302, "/2"};
    loop.answers["http://a.test/2"] = {302, "/1"};
    HttpRequest get;
    get.url = "http://a.test/1";
    const HttpResponse l =
        HttpPolicy::Exchange(get, HttpPolicy::Redirects::SameHostNoDowngrade, nullptr, loop.Get());
    EXPECT_NE(l.error.find("more than 3 redirects"), std::string::npos) << l.error;
    EXPECT_EQ(loop.asked.size(), 4u);
}

TEST(HttpPolicyTest, RetryAfterIsReadWithinADayWhateverItSays) {
    const std::time_t now = 1'800'000'000;  // 2027-01-15T08:00:00Z
    const double day = HttpPolicy::MAX_RETRY_AFTER_SECONDS;
    const struct {
        const char* value;
        double seconds;
    } cases[] = {
        {"120", 120},
        {" 30 ", 30},
        {"0", 0},
        {"99999999999999999999", day},
        {"18446744073709551617", day},
        {"86401", day},
        {"Fri, 15 Jan 2027 08:01:00 GMT", 60},
        {"Friday, 15-Jan-27 08:00:30 GMT", 30},
        {"Fri Jan 15 08:00:10 2027", 10},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Fri, 31 Dec 9999 23:59:59 GMT", day},
        {"", -1},
        {"-5", -1},
        {"1e9", -1},
        {"soon", -1},
        {"Fri, 15 Jan 2027 08:01:00 GMT trailing", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(HttpPolicy::RetryAfterSeconds(c.value, now), c.seconds);
    }
}

// Loopback: the document moves on its own server, moves away to another host, or the server
// throttles with a wait no date can hold.
class RemoteRedirectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& http = server.Http();
        http.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"hien_qc": true})", "application/json");
        });
        http.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/doc", 302);
        });
        http.Get("/away", [this](const httplib::Request&, httplib::Response& res) {
            // Another name for this very machine is still another host.
            res.set_redirect("http://localhost:" + std::to_string(server.Port()) + "/doc", 302);
        });
        http.Get("/forever", [this](const httplib::Request&, httplib::Response& res) {
            ++throttled;
            res.status = 429;
            res.set_header("Retry-After", "99999999999999999999");
        });
        server.Start();
        limits.timeLimitSeconds = 2.0;
    }
    static void Complete(RemoteConfigService& service) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!service.FetchReady() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        service.CompleteFetch();
    }
    LoopbackServer server;
    RemoteConfigService::Limits limits;
    std::atomic<bool> cancel{false};
    std::atomic<int> throttled{0};
};

TEST_F(RemoteRedirectTest, AMoveOnTheSameServerIsFollowedAndAMoveAwayIsRefused) {
    const FetchResult moved = RemoteConfigService::Fetch(server.Url("/moved"), "", limits, cancel);
    ASSERT_EQ(moved.kind, FetchResult::Kind::Document) << moved.problem;
    EXPECT_EQ(moved.values.at("hien_qc"), true);
    const FetchResult away = RemoteConfigService::Fetch(server.Url("/away"), "", limits, cancel);
    EXPECT_EQ(away.kind, FetchResult::Kind::Failed);
    EXPECT_NE(away.problem.find("another host"), std::string::npos) << away.problem;
    EXPECT_TRUE(away.values.empty());
}

TEST_F(RemoteRedirectTest, AThrottleEndsWithinADayAndOutlivesTheRun) {
    const fs::path cache = ServicesRun::NewDataDir("throttle") / "cache.json";
    const auto before = std::chrono::system_clock::now();
    {
        RemoteConfigService service(server.Url("/forever"), limits, cache);
        service.FetchAsync();
        Complete(service);
        ASSERT_EQ(service.Info().reason, FetchFailureReason::Throttled);
        const auto until = service.Info().throttledEndTime;
        EXPECT_GT(until, before + 23h);
        EXPECT_LE(until, std::chrono::system_clock::now() + 24h);
    }
    // The next launch does not ask again while the hold lasts.
    RemoteConfigService next(server.Url("/forever"), limits, cache);
    next.FetchAsync();
    EXPECT_TRUE(next.FetchReady());
    Complete(next);
    EXPECT_EQ(next.Info().reason, FetchFailureReason::Throttled);
    EXPECT_GT(next.Info().throttledEndTime, before + 23h);
    EXPECT_EQ(throttled.load(), 1);
}

// The collector answers in ways that are not a delivery (a portal's 302, a 307 elsewhere), or
// with a long body, which is one.
class SenderAnswerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& http = server.Http();
        auto redirect = [this](int status) {
            return [this, status](const httplib::Request&, httplib::Response& res) {
                ++redirected;
                res.set_redirect(server.Url("/portal"), status);
            };
        };
        http.Post("/302", redirect(302));
        http.Post("/307", redirect(307));
        auto portal = [this](const httplib::Request&, httplib::Response& res) {
            ++reachedPortal;
            res.set_content("<html>log in</html>", "text/html");
        };
        http.Get("/portal", portal);
        http.Post("/portal", portal);
        http.Post("/busy", [this](const httplib::Request&, httplib::Response& res) {
            if (++busy == 1) {
                res.status = 429;
                res.set_header("Retry-After", "2");
            }
        });
        http.Post("/long", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200 * 1024, 'k'), "text/plain");
        });
        server.Start();
        sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        spdlog::default_logger()->sinks().push_back(sink);
    }
    void TearDown() override {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    }
    static fs::path StoreWith(int events) {
        const fs::path file = ServicesRun::NewDataDir("answers") / "events.db";
        auto store = EventStore::Open(file);
        for (int i = 0; i < events; ++i)
            store->Append("analytics", "e" + std::to_string(i), {}, "s");
        return file;
    }
    EventSender::Options Quick(const std::string& path) {
        EventSender::Options o;
        o.endpoint = server.Url(path);
        o.timeLimitSeconds = 5.0;
        o.retryFirstSeconds = 0.02;
        o.retryMaxSeconds = 0.05;
        o.idlePollSeconds = 0.02;
        return o;
    }
    static std::shared_ptr<PrivacyGate> Accepted() {
        auto gate = std::make_shared<PrivacyGate>();
        gate->Set(true);
        return gate;
    }
    static bool WaitFor(const std::function<bool()>& pred) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!pred() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        return pred();
    }
    LoopbackServer server;
    std::atomic<int> redirected{0}, reachedPortal{0}, busy{0};
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

TEST_F(SenderAnswerTest, ARedirectIsAFailureThatKeepsTheBatchAndNamesWhereItPointed) {
    for (const char* path : {"/302", "/307"}) {
        SCOPED_TRACE(path);
        redirected = 0;
        const fs::path file = StoreWith(4);
        {
            EventSender sender(file, Quick(path), Accepted());
            ASSERT_TRUE(WaitFor([&] { return sender.Counters().failures.load() >= 3; }));
            EXPECT_EQ(sender.Counters().sent.load(), 0);
        }
        EXPECT_GE(redirected.load(), 3);
        EXPECT_EQ(reachedPortal.load(), 0);
        EXPECT_EQ(EventStore::Open(file)->Unsent(100).size(), 4u);
        // One line for the spell of failures, naming the redirect's target.
        int lines = 0;
        for (const std::string& line : sink->last_formatted())
            if (line.find("events not sent to " + server.Url(path)) != std::string::npos) {
                ++lines;
                EXPECT_NE(line.find("Location " + server.Url("/portal")), std::string::npos)
                    << line;
            }
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(SenderAnswerTest, A2xxIsADeliveryWhateverTheLengthOfItsBody) {
    const fs::path file = StoreWith(3);
    EventSender sender(file, Quick("/long"), Accepted());
    ASSERT_TRUE(WaitFor([&] { return sender.Counters().sent.load() == 3; }));
    EXPECT_EQ(sender.Counters().failures.load(), 0);
    EXPECT_TRUE(EventStore::Open(file)->Unsent(100).empty());
}

TEST_F(SenderAnswerTest, ACollectorsRetryAfterHoldsTheNextLaunchToo) {
    const fs::path file = StoreWith(2);
    {
        EventSender sender(file, Quick("/busy"), Accepted());
        ASSERT_TRUE(WaitFor([&] { return fs::exists(file.string() + ".retry-after"); }));
    }
    EXPECT_EQ(busy.load(), 1);
    // Relaunched at once: nothing is posted while the collector's two seconds last.
    EventSender next(file, Quick("/busy"), Accepted());
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(busy.load(), 1);
    EXPECT_TRUE(next.Idle()) << "a hold is nothing a closing run waits for";
    ASSERT_TRUE(WaitFor([&] { return next.Counters().sent.load() == 2; }));
    EXPECT_FALSE(fs::exists(file.string() + ".retry-after")) << "a delivery ends the hold";
}

}  // namespace
}  // namespace QuillfenSDK
