// The events endpoint as a store sees it: the address in the form libcurl takes, credentials
// only where nobody can read them on the way (and never in the log), and the rows that arrive.
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/services/endpoint_url.h"
#include "game/services/event_sender.h"
#include "game/services/event_store.h"
#include "game/services/http_client.h"
#include "game/services/privacy_gate.h"
#include "game/services/service_backends.h"
#include "game/services/services_settings.h"
#include "support/loopback_server.h"
#include "support/services_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace QuillfenSDK {
namespace {

using namespace std::chrono_literals;

TEST(EndpointUrlTest, AnInsertQueryWrittenInPlainWordsIsEncodedOnce) {
    const struct {
        const char* written;
        const char* sent;
    } cases[] = {
        {"http://127.0.0.1:8123/?query=INSERT INTO tollberry.events FORMAT JSONEachRow",
         "http://127.0.0.1:8123/?query=INSERT%20INTO%20tollberry.events%20FORMAT%20JSONEachRow"},
        // Already encoded: left as it is, not encoded twice.
        {"http://h/?query=INSERT%20INTO%20t", "http://h/?query=INSERT%20INTO%20t"},
        // A lone % and bytes a URL may not hold.
        {"http://h/a b?q=\"{x}\"&p=50%", "http://h/a%20b?q=%22%7Bx%7D%22&p=50%25"},
        {"http://h/\xc3\xa9", "http://h/%C3%A9"},
        {"https://collector.example/events", "https://collector.example/events"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndpointUrl::Encoded(c.written), c.sent) << c.written;
}

TEST(EndpointUrlTest, LoopbackAndCredentialsAreReadFromTheAuthorityAndTheQuery) {
    const struct {
        const char* url;
        bool loopback;
        bool credentials;
    } cases[] = {
        {"http://127.0.0.1:8123/", true, false},
        {"http://127.4.5.6/", true, false},
        {"http://localhost/", true, false},
        {"http://LOCALHOST:80/", true, false},
        {"http://[::1]:8123/", true, false},
        {"http://u:p@127.0.0.1/", true, true},
        {"http://10.0.0.1/", false, false},
        {"http://127.0.0.1.example.com/", false, false},
        {"http://localhost.example.com/", false, false},
        {"http://127.0.0/", false, false},
        {"http://127..0.1/", false, false},
        // The userinfo's host is not the host.
        {"http://127.0.0.1@collector.example/", false, true},
        {"https://ch.example/?query=INSERT&user=game&password=secret", false, true},
        {"https://ch.example/?query=INSERT&User=game", false, true},
        // An @ or a "user" in the path or a value is no credential.
        {"https://ch.example/a@b?query=user", false, false},
        {"https://ch.example/?username=x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EndpointUrl::IsLoopback(c.url), c.loopback) << c.url;
        EXPECT_EQ(EndpointUrl::HasCredentials(c.url), c.credentials) << c.url;
    }
}

TEST(EndpointUrlTest, TheLogShowsStarsForEveryCredential) {
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://game:secret@127.0.0.1:8123/?query=X", "http://***@127.0.0.1:8123/?query=X"},
        {"https://ch.example/?user=game&password=secret&query=X",
         "https://ch.example/?user=game&password=***&query=X"},
        {"https://ch.example/?password=a&PASSWORD=b",
         "https://ch.example/?password=***&PASSWORD=***"},
        // An @ in the query is not a userinfo.
        {"http://h/?q=a@b", "http://h/?q=a@b"},
        {"http://h?q=a@b", "http://h?q=a@b"},
        {"http://h/events", "http://h/events"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpClient::Redacted(c.url), c.shown) << c.url;
}

// Log lines written while it lives.
class LogCapture {
  public:
    LogCapture() {
        id_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            text_ += line + "\n";
        });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    std::string Text() {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }

  private:
    int id_;
    std::mutex mutex_;
    std::string text_;
};

// Sets an environment variable for one case.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) { ::setenv(name, value, 1); }
    ~ScopedEnv() { ::unsetenv(name_); }

  private:
    const char* name_;
};

TEST(EventsCredentialsTest, TheEnvironmentGivesThemAndNoLogLineShowsThePassword) {
    ScopedEnv user(ServicesSettings::EVENTS_USER_ENV, "game");
    ScopedEnv password(ServicesSettings::EVENTS_PASSWORD_ENV, "s3cret-pw");
    LogCapture log;
    const ServicesSettings loaded = ServicesSettings::Load("data/no_such_services_file");
    EXPECT_EQ(loaded.eventsUser, "game");
    EXPECT_EQ(loaded.eventsPassword, "s3cret-pw");

    ServicesSettings settings = loaded;
    settings.dataDir = ServicesRun::NewDataDir("credentials");
    settings.eventsEndpoint = "http://127.0.0.1:9/?query=INSERT INTO t FORMAT JSONEachRow";
    settings.retryFirstSeconds = 5.0;
    {
        ServiceBackends backends(settings);
        backends.StartSending();
        EXPECT_NE(backends.Sender(), nullptr);
    }
    EXPECT_NE(log.Text().find("as user ***"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("s3cret-pw"), std::string::npos) << log.Text();
}

TEST(EventsCredentialsTest, PlainHttpToAnotherMachineSendsNothing) {
    const struct {
        const char* endpoint;
        const char* user;
        bool sends;
    } cases[] = {
        {"http://collector.example/events", "", true},
        {"http://collector.example/events", "game", false},
        {"http://game:pw@collector.example/events", "", false},
        {"http://collector.example/?user=game&password=pw", "", false},
        {"https://collector.example/events", "game", true},
        {"http://127.0.0.1:9/events", "game", true},
        {"http://[::1]:9/events", "game", true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ServicesSettings settings;
        settings.dataDir = ServicesRun::NewDataDir("plain-http");
        settings.eventsEndpoint = c.endpoint;
        settings.eventsUser = c.user;
        settings.eventsPassword = "pw";
        settings.retryFirstSeconds = 5.0;
        ServiceBackends backends(settings);
        backends.StartSending();
        EXPECT_EQ(backends.Sender() != nullptr, c.sends) << c.endpoint << " as " << c.user;
        if (!c.sends) {
            EXPECT_NE(log.Text().find("use https"), std::string::npos) << log.Text();
        }
        EXPECT_EQ(log.Text().find(":pw@"), std::string::npos) << log.Text();
        EXPECT_EQ(log.Text().find("password=pw"), std::string::npos) << log.Text();
    }
}

TEST(EventsCredentialsTest, TheSenderSignsInWithBasicAuthAndEveryRowNamesTheDevice) {
    LoopbackServer server;
    std::mutex mutex;
    std::string authorization, body, target;
    server.Http().Post("/", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        authorization = req.get_header_value("Authorization");
        target = req.get_param_value("query");
        body += req.body;
        res.status = 200;
    });
    server.Start();
    const auto file = ServicesRun::NewDataDir("basic") / "events.db";
    {
        auto store = EventStore::Open(file);
        store->Append("analytics", "start_level_1", {}, "s");
        store->Append("attribution", "af_achieved_level", {{"complete_level", "1"}}, "s");
    }
    EventSender::Options o;
    o.endpoint = EndpointUrl::Encoded(server.Url("/?query=INSERT INTO t FORMAT JSONEachRow"));
    o.user = "game";
    o.password = "pw";
    o.device = "device-7";
    o.idlePollSeconds = 0.02;
    {
        // The player accepted: nothing is posted before an answer.
        auto accepted = std::make_shared<PrivacyGate>();
        accepted->Set(true);
        EventSender sender(file, o, accepted);
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (sender.Counters().sent.load() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        ASSERT_EQ(sender.Counters().sent.load(), 2);
    }
    std::lock_guard<std::mutex> lock(mutex);
    // "game:pw" in base64.
    EXPECT_EQ(authorization, "Basic Z2FtZTpwdw==");
    EXPECT_EQ(target, "INSERT INTO t FORMAT JSONEachRow");
    std::istringstream lines(body);
    std::string line;
    int64_t seq = 0;
    while (std::getline(lines, line)) {
        const auto row = nlohmann::json::parse(line);
        EXPECT_EQ(row["device"], "device-7");
        EXPECT_GT(row["seq"].get<int64_t>(), seq);
        seq = row["seq"].get<int64_t>();
        EXPECT_TRUE(row["params"].is_string());
    }
    EXPECT_EQ(seq, 2);
}

TEST(EventsCredentialsTest, TheDeviceIdIsMadeOnceAndKeptInTheSaves) {
    engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
    const std::string first = ServiceBackends::DeviceId();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(ServiceBackends::DeviceId(), first);
    EXPECT_EQ(engine::PreferenceStore::Current().GetString(ServiceBackends::DEVICE_ID_KEY), first);
    engine::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
}  // namespace QuillfenSDK
