/*
 * Follows remote values from a JSON document or loopback address through the fetch, the type and
 * range conversion and the copy into the current PreferenceStore, then reads them back through
 * QF_Data, the services root and CheckQC. Most scenarios build a ServicesRun and step it until a
 * condition holds, because fetching and copying happen across steps and not in the constructor.
 * With a second argument of false the run leaves ServicesRoot::Start to the test, which can then
 * seed the store first. The current store, the manager and its notification list are reached
 * through static calls, so a case must put back what it replaces outside its run.
 */
#include "engine/core/log.h"
#include "game/services/check_qc.h"
#include "game/services/curl_library.h"
#include "game/services/mediation_manager.h"
#include "game/services/qf_data.h"
#include "game/services/qf_remote_config.h"
#include "game/services/qf_utils.h"
#include "game/services/remote_value_conversion.h"
#include "game/services/services_commands.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/services_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace QuillfenSDK {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// Gives the run a private source file. The data folder is left at its default, so a test that
// needs to know or reuse the folder sets dataDir itself.
ServicesSettings WithDocument(const std::string& json) {
    ServicesSettings s;
    const fs::path file = ServicesRun::NewDataDir("doc") / "remote.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a run can open it.
    std::ofstream(file) << json;
    s.remoteConfigSource = file.string();
    return s;
}

// A stored value alone is not enough to be read: the name must also be among the loaded
// declarations. The test writes undeclared names straight into the store and expects the getters
// to ignore them.
TEST(QFDataTest, OnlyDeclaredNamesAreReadFromTheStore) {
    ServicesRun run({});
    PreferenceStore& store = PreferenceStore::Current();
    store.SetInt("undeclared", 1);
    store.SetString("undeclared_text", "x");
    // Before the manager started its declarations are not loaded: every name is unknown.
    LogCapture log;
    // The test never stores this name, so the 0 here and the 2 after one step show the
    // declarations arriving, not a change in a stored value.
    EXPECT_EQ(QF_Data::GetIntData("Require_connection_level"), 0);
    run.Step();
    EXPECT_EQ(QF_Data::GetIntData("Require_connection_level"), 2);
    EXPECT_EQ(QF_Data::GetIntData("undeclared"), 0);
    EXPECT_FALSE(QF_Data::GetBoolData("undeclared"));
    EXPECT_EQ(QF_Data::GetFloatData("undeclared"), 0.0f);
    // The text getter can report a missing name as nullopt. The number and bool getters answer 0
    // or false, which a caller cannot tell from a real zero or false.
    EXPECT_EQ(QF_Data::GetStringData("undeclared_text"), std::nullopt);
    EXPECT_TRUE(
        log.Has("====> Quillfen SDK: Fetching Remote Config Data Key undeclared not found!"));
}

// Passes hand-made declarations to the Read functions, so no run and no declaration file is
// needed. Each default is text and is parsed by the getter that reads it.
TEST(QFDataTest, DefaultsAndStoredValuesAsEachGetterReadsThem) {
    // The Read functions look in the current store before they use the default, so an empty one
    // has to be in place first.
    PreferenceStore::SetCurrent(PreferenceStore::OpenInMemory());
    const struct {
        std::string def;
        // Letter case is ignored, but nothing else is forgiven: "1" and "yes" read as false, and
        // so does " true" with its leading space.
        bool expected;
    } bools[] = {{"TRUE", true}, {"True", true}, {"true", true},   {"yes", false},
                 {"1", false},   {"", false},    {"false", false}, {" true", false}};
    for (const auto& c : bools) {
        SCOPED_TRACE(c.def);
        RemoteConfigData entry{"flag", DATA_TYPE::BOOLEAN, c.def};
        EXPECT_EQ(QF_Data::ReadBool(&entry, "flag"), c.expected);
    }
    // Nothing is stored under "level" yet, so the text "4" is parsed. Once SetInt has run below,
    // the stored number wins over this default.
    RemoteConfigData number{"level", DATA_TYPE::NUMBER, "4"};
    EXPECT_EQ(QF_Data::ReadInt(&number, "level"), 4);
    // A number stored as 2 is not true: only exactly 1 is.
    PreferenceStore::Current().SetInt("level", 2);
    EXPECT_FALSE(QF_Data::ReadBool(&number, "level"));
    PreferenceStore::Current().SetInt("level", 1);
    EXPECT_TRUE(QF_Data::ReadBool(&number, "level"));
    RemoteConfigData text{"name", DATA_TYPE::STRING, "plain"};
    EXPECT_EQ(QF_Data::ReadString(&text, "name"), "plain");
    RemoteConfigData fraction{"f", DATA_TYPE::FLOAT, "0.25"};
    EXPECT_EQ(QF_Data::ReadFloat(&fraction, "f"), 0.25f);
    // Takes the in-memory store out again so that its values cannot reach a later case in the same
    // process.
    PreferenceStore::SetCurrent(nullptr);
}

// Conversion either fills the output and returns true, or returns false with a reason. That lets
// the copy leave a stored value alone when the remote one is unusable.
TEST(RemoteValueConversionTest, NumbersTruncateTowardZeroAndWrongTypesAreRefused) {
    const struct {
        // Text follows the same truncation as numbers, so 7.9 and "7.9" both give 7. 3e10 and
        // 4294967296 exceed the int maximum of 2147483647 and are refused; cut down to 32 bits,
        // the second would pass for a valid 0.
        nlohmann::json value;
        bool ok;
        int expected;
    } ints[] = {{7.9, true, 7},           {-7.9, true, -7},  {"7.9", true, 7}, {"12", true, 12},
                {true, true, 1},          {"abc", false, 0}, {"", false, 0},   {3e10, false, 0},
                {4294967296LL, false, 0}, {" 3", false, 0}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.value.dump());
        // No accepted row expects -1, so a conversion that reports success without writing its
        // output fails the comparison.
        int out = -1;
        std::string problem;
        EXPECT_EQ(RemoteValueConversion::ToInt(c.value, out, &problem), c.ok);
        if (c.ok)
            EXPECT_EQ(out, c.expected);
        else
            EXPECT_FALSE(problem.empty());
    }
    // Stricter than reading a default: text or numbers that are neither true nor false are refused
    // instead of becoming false. 1 is accepted and 2 is not, while the text "0" is a valid false.
    const struct {
        nlohmann::json value;
        bool ok, expected;
    } bools[] = {{true, true, true}, {"TRUE", true, true}, {"0", true, false},
                 {1, true, true},    {2, false, false},    {"maybe", false, false}};
    for (const auto& c : bools) {
        SCOPED_TRACE(c.value.dump());
        bool out = false;
        // The reason is optional, so a caller that does not report it may pass null.
        EXPECT_EQ(RemoteValueConversion::ToBool(c.value, out, nullptr), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.expected);
        }
    }
}

// Checks the same fetched number at three places: the raw store, the QF_Data getter and the fields
// of the services root.
TEST(RemoteServicesTest, TheCopyStoresFetchedValuesInTheirDeclaredTypes) {
    const struct {
        const char* doc;
        int ratingLocation;
        int connectLevel;
        // Level 3 gives false and level 1 gives true, the same result as reading the stored number
        // as a bool, where only exactly 1 is true.
        bool connect;
    } cases[] = {
        {R"({"rating_location": 7.9, "Require_connection_level": 3})", 7, 3, false},
        {R"({"rating_location": 1.9, "Require_connection_level": 1})", 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        ServicesRun run(WithDocument(c.doc));
        ASSERT_TRUE(run.WaitUntilCopied());
        // The fallback 99 matches no expected value, so a number that was never stored cannot
        // pass. 7.9 must arrive as 7 and 1.9 as 1, truncated and not rounded.
        EXPECT_EQ(PreferenceStore::Current().GetInt("rating_location", 99), c.ratingLocation);
        EXPECT_EQ(QF_Data::GetIntData("rating_location"), c.ratingLocation);
        EXPECT_EQ(RemoteServicesManager::Root().RequireConnectLevel, c.connectLevel);
        EXPECT_EQ(RemoteServicesManager::Root().Require_connection, c.connect);
        // The in-service default of the one name nobody reads.
        EXPECT_EQ(PreferenceStore::Current().GetInt("draw_theme", 0), 1);
    }
}

TEST(RemoteServicesTest, AnOfflineFirstLaunchKeepsEveryStoredValueAndDefault) {
    // No source at all, and a source that cannot be read: the service holds no value for the
    // declared names, so nothing of the store is overwritten with zero, false or "".
    for (const std::string source : {"", "/nonexistent/remote.json"}) {
        SCOPED_TRACE(source);
        ServicesSettings s;
        s.remoteConfigSource = source;
        // The start is held back so that the 5 below is in the store before any fetch or copy can
        // run.
        ServicesRun run(s, false);
        PreferenceStore::Current().SetInt("rating_location", 5);
        ServicesRoot::Start();
        // The copy step is reached even though nothing was fetched. The checks after it are
        // therefore about what a copy without values does, not about a copy that never ran.
        ASSERT_TRUE(run.WaitUntilCopied());
        EXPECT_EQ(QF_Data::GetIntData("rating_location"), 5);
        // Absent keys must stay absent. A written zero would look like a stored value later and
        // hide the declared default.
        EXPECT_FALSE(PreferenceStore::Current().HasKey("rating_popup"));
        EXPECT_FALSE(PreferenceStore::Current().HasKey("Require_connection_level"));
        // With nothing ever fetched for it, the root keeps its start values.
        EXPECT_EQ(RemoteServicesManager::Root().RequireConnectLevel, 2);
        EXPECT_TRUE(RemoteServicesManager::Root().Require_connection);
    }
}

// One document mixes two unusable values with a good one, which shows that each name is judged by
// itself and a refusal does not stop the rest of the copy.
TEST(RemoteServicesTest, AValueOfTheWrongTypeIsRefusedAndTheStoredOneStays) {
    ServicesRun run(WithDocument(R"({"rating_popup": "maybe", "rating_location": "soon",
                                     "hien_qc": 0})"),
                    false);
    // These stand for values kept from an earlier launch. Each differs from its -1 fallback below,
    // so a deleted key would be noticed as well as an overwritten one.
    PreferenceStore::Current().SetInt("rating_popup", 1);
    PreferenceStore::Current().SetInt("rating_location", 6);
    ServicesRoot::Start();
    LogCapture log;
    ASSERT_TRUE(run.WaitUntilCopied());
    EXPECT_EQ(PreferenceStore::Current().GetInt("rating_popup", -1), 1);
    EXPECT_EQ(PreferenceStore::Current().GetInt("rating_location", -1), 6);
    // A numeric 0 is a valid false for this switch and is stored as the integer 0.
    EXPECT_EQ(PreferenceStore::Current().GetInt("hien_qc", -1), 0);
    EXPECT_TRUE(
        log.Has("Remote value rating_popup refused: \"\\\"maybe\\\"\" is not true or false"))
        << ::testing::PrintToString(log.lines);
}

// Values of the right type still have to lie in a range: at least 1 for Require_connection_level
// and rating_location, and 0 to 2 for draw_theme. The last row sits on the edges, with draw_theme
// 2 and level 1, and is accepted.
TEST(RemoteServicesTest, ValuesTheGameCannotUseAreRefusedLikeWrongTypes) {
    const struct {
        const char* doc;
        const char* name;
        int stored;  // -1: the store holds no value
        const char* line;
    } cases[] = {
        {R"({"Require_connection_level": -5})", "Require_connection_level", -1,
         "Require_connection_level refused: \"-5\" is below 1"},
        {R"({"Require_connection_level": 0})", "Require_connection_level", -1, "is below 1"},
        {R"({"draw_theme": 99})", "draw_theme", -1, "draw_theme refused: \"99\" is above 2"},
        {R"({"draw_theme": -1})", "draw_theme", -1, "is below 0"},
        {R"({"rating_location": 0})", "rating_location", -1, "is below 1"},
        {R"({"draw_theme": 2, "Require_connection_level": 1})", "draw_theme", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        ServicesRun run(WithDocument(c.doc));
        LogCapture log;
        ASSERT_TRUE(run.WaitUntilCopied());
        // A refused draw_theme leaves no value at all; the service default of 1 is not put in its
        // place. In the row that sends -1, the result equals the fallback, so the logged line is
        // what proves the refusal.
        EXPECT_EQ(PreferenceStore::Current().GetInt(c.name, -1), c.stored);
        if (*c.line) {
            EXPECT_TRUE(log.Has(c.line)) << ::testing::PrintToString(log.lines);
        }
        // A refused level leaves the connection requirement at its start values.
        if (c.stored == -1) {
            // This also runs for the draw_theme and rating_location rows, whose documents carry no
            // level, so the start values have to survive there too.
            EXPECT_EQ(RemoteServicesManager::Root().RequireConnectLevel, 2);
            EXPECT_TRUE(RemoteServicesManager::Root().Require_connection);
        }
    }
}

TEST(RemoteServicesTest, AFailedFetchIsOneLineWithItsCauseAndNoSuccessAfterIt) {
    // Lives outside the loop so that it outlasts each run that fetches from it.
    LoopbackServer server;
    server.Http().Get("/broken",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Http().Get("/busy", [](const httplib::Request&, httplib::Response& res) {
        res.status = 429;
        res.set_header("Retry-After", "600");
    });
    // Both handlers are registered before the server starts to answer. Status 500 is an ordinary
    // failure, while 429 with Retry-After takes the throttled path and gets a different line.
    server.Start();
    const struct {
        const char* path;
        const char* line;  // the one line the failure gets
    } cases[] = {{"/broken", "Fetch failed: "}, {"/busy", "Fetch throttled until "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ServicesSettings s;
        s.remoteConfigSource = server.Url(c.path);
        ServicesRun run(s, false);
        // Answered before: the fetches go out from the start.
        PreferenceStore::Current().SetInt(ConsentManager::ANSWER_KEY, 1);
        ServicesRoot::Start();
        LogCapture log;
        // A failed fetch still ends in a copy, so this wait returns and all lines of the attempt
        // have been captured by then.
        ASSERT_TRUE(run.WaitUntilCopied());
        int failures = 0;
        for (const std::string& line : log.lines) {
            // The comparison adds 1 for each matching line. The total must be exactly 1: 0 would
            // mean a silent failure and 2 the same failure told twice.
            failures += line.find(c.line) != std::string::npos;
            EXPECT_EQ(line.find("unknown reason"), std::string::npos) << line;
            EXPECT_EQ(line.find("fetch success!"), std::string::npos) << line;
        }
        EXPECT_EQ(failures, 1) << ::testing::PrintToString(log.lines);
        if (std::string(c.path) == "/broken") {
            EXPECT_TRUE(log.Has("Fetch failed: " + server.Url("/broken") + ": HTTP 500"));
        }
    }
}

// The document covers each possible origin: one accepted value, one refused value with an older
// one behind it, and names it leaves out.
TEST(RemoteServicesTest, TheRemoteConfigCommandNamesWhereEachValueCameFrom) {
    ServicesSettings s = WithDocument(R"({"rating_location": 9, "hien_qc": "maybe"})");
    // The command is given a folder, not a run, so the test has to choose the folder itself to
    // pass the same one to both.
    s.dataDir = ServicesRun::NewDataDir("sources");
    ServicesRun run(s, false);
    // An older value the refused one leaves in place.
    PreferenceStore::Current().SetInt("hien_qc", 0);
    ServicesRoot::Start();
    ASSERT_TRUE(run.WaitUntilCopied());
    std::ostringstream out, err;
    ASSERT_EQ(ServicesCommands::PrintRemoteConfig(s.dataDir, out, err), 0) << err.str();
    std::map<std::string, std::string> source;
    std::istringstream lines(out.str());
    std::string line;
    // The name is the text before the first tab and the source the text after the last one, so the
    // columns between them can change without breaking the test.
    while (std::getline(lines, line))
        source[line.substr(0, line.find('\t'))] = line.substr(line.rfind('\t') + 1);
    EXPECT_EQ(source["rating_location"], "remote");
    EXPECT_EQ(source["hien_qc"], "stored");
    // The copy puts this service default into the store as well, yet it must not be reported as
    // "stored" or "remote".
    EXPECT_EQ(source["draw_theme"], "service default");
    EXPECT_EQ(source["rating_popup"], "default");
    EXPECT_EQ(source["Require_connection_level"], "default");
}

// The declarations are looked up under the content root. An empty folder there takes them away
// while the services themselves can still become ready.
TEST(RemoteServicesTest, MissingDeclarationsStopTheCopyWithoutANotification) {
    const fs::path empty = ServicesRun::NewDataDir("content");
    const fs::path previous = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(empty);
    {
        // The run sits in its own block so that it is gone before the content root is put back.
        ServicesRun run(WithDocument(R"({"hien_qc": true})"));
        int notified = 0;
        RemoteServicesManager::OnRemoteConfigFetched.Add(&notified, 1, [&](bool) { ++notified; });
        ASSERT_TRUE(run.WaitUntilReady());
        // Being ready comes before the copy, so the extra second gives an unwanted notification
        // time to show up.
        run.StepSeconds(1.0);
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(QF_Data::GetIntData("rating_location"), 0);
    }
    engine::Resources::SetContentRoot(previous);
}

TEST(RemoteServicesTest, ServicesThatCannotRunHereLeaveEventsQueuedAndFetchNothing) {
    ServicesSettings s = WithDocument(R"({"hien_qc": false})");
    // A data folder that is a file: no store file, no caches, the check says unavailable.
    const fs::path file = ServicesRun::NewDataDir("blocked") / "not-a-folder";
    // A regular file at this path means no folder can be created or written there.
    std::ofstream(file) << "x";
    s.dataDir = file;
    ServicesRun run(s, false);
    ServicesRoot::Start();
    LogCapture log;
    // Raised before the dependency check has answered, so it has to wait in the queue. As the
    // check fails, it must still be there at the end.
    RemoteServicesManager::Instance()->LogEvent("early");
    ASSERT_TRUE(run.StepUntil([&] { return log.Has("Could not resolve all dependencies"); }));
    // The line says why, not only that.
    EXPECT_TRUE(log.Has("UnavailableOther (cannot write in the data folder " + file.string()))
        << ::testing::PrintToString(log.lines);
    run.StepSeconds(1.0);
    EXPECT_FALSE(RemoteServicesManager::IsReady());
    EXPECT_THAT(RemoteServicesManager::Instance()->QueuedEvents(), ::testing::ElementsAre("early"));
    // A fetched document would have stored 0. Both a missing key, read as -1, and a seeded 1 pass,
    // because only the fetch is in question.
    EXPECT_NE(PreferenceStore::Current().GetInt("hien_qc", -1), 0);
}

TEST(RemoteServicesTest, TheHttpLibraryIsOpenedOnlyWhenAnAddressIsHttp) {
    // CTest runs each case in a process of its own; a run of the whole binary has opened it.
    if (CurlLibrary::Loaded())
        GTEST_SKIP() << "an earlier case in this process opened the HTTP library";
    {
        // The shipped settings: a local remote-value file, no events endpoint.
        ServicesRun run(WithDocument(R"({"hien_qc": false})"));
        ASSERT_TRUE(run.WaitUntilReady());
        ASSERT_TRUE(run.WaitUntilCopied());
        RemoteServicesManager::Instance()->LogEvent("level_start");
        run.StepSeconds(0.5);
        // Must be checked before the second run, because once the library is open in this process
        // the first half can no longer be tested.
        EXPECT_FALSE(CurlLibrary::Loaded());
    }
    ServicesSettings s;
    s.eventsEndpoint = "http://127.0.0.1:9/events";  // nothing listens: only the check matters
    ServicesRun run(s);
    ASSERT_TRUE(run.WaitUntilReady());
    // Becoming ready is enough to open it for an http events address; no event has to be sent
    // first.
    EXPECT_TRUE(CurlLibrary::Loaded());
}

TEST(CheckQCTest, TheFirstNotificationDecidesEvenWhenTheFetchFailed) {
    // The first fetch faults: the switch seeded on this fresh install (on) decides; the later
    // successful copy is not heard.
    ServicesSettings s;
    s.remoteConfigSource = "/nonexistent/remote.json";
    s.showAdsOnFreshInstall = true;
    // This run starts by itself, and the recorder is added before the first step so that it hears
    // both notifications.
    ServicesRun run(s);
    std::vector<bool> heard;
    RemoteServicesManager::OnRemoteConfigFetched.Add(&heard, 1,
                                                     [&](bool ok) { heard.push_back(ok); });
    // Waits for the second notification on purpose: with only the first, nothing would show that
    // CheckQC ignores the later success.
    ASSERT_TRUE(run.StepUntil([&] { return heard.size() == 2; }));
    EXPECT_THAT(heard, ::testing::ElementsAre(false, true));
    EXPECT_EQ(PreferenceStore::Current().GetInt("remote_check_qc", 0), 1);
    // A second reaction to the copy would have shown the consent form again.
    EXPECT_EQ(run.consent.shown, 1);
    ASSERT_TRUE(run.StepUntil([] { return MediationManager::Instance()->IsInitialized(); }));
    // CheckQC stopped listening after the first: only the capture above is left.
    EXPECT_EQ(RemoteServicesManager::OnRemoteConfigFetched.Count(), 1u);
}

// In both rows the seed is the opposite of the fetched switch, so a decision taken from the seed
// would fail each of them.
TEST(CheckQCTest, AFreshInstallFollowsTheFetchedSwitchInItsFirstRun) {
    const struct {
        bool seeded;
        const char* doc;
        bool mediation;
    } cases[] = {{false, R"({"hien_qc": true})", true}, {true, R"({"hien_qc": false})", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        ServicesSettings s = WithDocument(c.doc);
        s.showAdsOnFreshInstall = c.seeded;
        ServicesRun run(s);
        LogCapture log;
        ASSERT_TRUE(run.WaitUntilCopied());
        // The copy and the decision are separate moments, so the decision is awaited by its log
        // line before the mediation is looked at.
        ASSERT_TRUE(run.StepUntil([&] { return log.Has("Check QC Done"); }));
        EXPECT_EQ(MediationManager::Instance()->IsInitialized(), c.mediation);
        EXPECT_TRUE(log.Has(c.mediation ? "Check QC Done, value t" : "Check QC Done, value f"));
    }
}

// The first run must end before the second opens the same folder, hence the inner block. The
// second is given no document, so a 0 found there was kept and not fetched again.
TEST(CheckQCTest, TheSeedIsWrittenOncePerInstall) {
    const fs::path dir = ServicesRun::NewDataDir("seed");
    {
        ServicesSettings s = WithDocument(R"({"hien_qc": false})");
        s.dataDir = dir;
        s.showAdsOnFreshInstall = true;
        ServicesRun run(s);
        ASSERT_TRUE(run.WaitUntilCopied());
        EXPECT_EQ(PreferenceStore::Current().GetInt("hien_qc", -1), 0);
    }
    ServicesSettings s;
    s.dataDir = dir;
    s.showAdsOnFreshInstall = true;
    ServicesRun again(s);
    again.Step();
    // The editor switch is on, but this install already had its seed: the fetched value stays.
    EXPECT_EQ(PreferenceStore::Current().GetInt("hien_qc", -1), 0);
    // CheckQC follows the stored 0 and not the setting, which is on in both launches.
    EXPECT_FALSE(CheckQC::Instance()->CheckCondition());
}

}  // namespace
}  // namespace QuillfenSDK
