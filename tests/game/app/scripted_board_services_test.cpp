// A scripted run ends only once the services have done what a launch does: a run of a few
// frames against a slow remote source still fetches, copies and reports its values.
#include "engine/prefs/preference_store.h"
#include "game/app/game_app.h"
#include "game/app/scripted_board.h"
#include "game/services/consent_manager.h"
#include "game/services/services_root.h"
#include "game/services/services_settings.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(ScriptedBoardServicesTest, AShortRunWaitsForTheRemoteValuesBeforeItEnds) {
    LoopbackServer server;
    server.Http().Get("/remote", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(R"({"rating_location": 11})", "application/json");
    });
    server.Start();
    QuillfenSDK::ServicesSettings settings;
    settings.remoteConfigSource = server.Url("/remote");
    settings.remoteTimeLimitSeconds = 5.0;
    QuillfenSDK::ServicesSettings::SetCurrent(settings);

    GameOptions options;
    options.headless = true;
    options.level = 3;
    options.frames = 2;
    ScriptedBoard board(options);
    // A player who answered the privacy question in an earlier run.
    engine::PreferenceStore::Current().SetInt(QuillfenSDK::ConsentManager::ANSWER_KEY, 1);
    ASSERT_TRUE(board.Start());
    while (board.Frame() < options.frames)
        board.StepFrame();
    board.FinishServices();
    EXPECT_TRUE(QuillfenSDK::ServicesRoot::BackgroundWorkDone());
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("rating_location", 0), 11);
    QuillfenSDK::ServicesSettings::SetCurrent({});
}
