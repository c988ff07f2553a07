/*
 * Writes one services.json per case into a scratch content root, loads the settings from it and
 * compares the content type that comes out. A plain type, or one with a charset parameter, is kept
 * as written; a value with a line break, a word without a slash or a bare number gives
 * application/x-ndjson.
 */
#include "game/services/services_settings.h"
#include "engine/resource/resources.h"
#include "support/services_run.h"

#include <gtest/gtest.h>

#include <fstream>

namespace QuillfenSDK {
namespace {

// The collector's content type becomes a request header: only one line of media type is taken.
TEST(ServicesSettingsTest, TheEventsContentTypeIsTakenOnlyAsAMediaType) {
    const std::filesystem::path saved = engine::Resources::ContentRoot();
    const std::filesystem::path root = ServicesRun::NewDataDir("settings");
    std::filesystem::create_directories(root / "data");
    // Each json entry is pasted in as raw JSON, its own quotes included, which is how 7 arrives as
    // a number.
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"("application/json")", "application/json"},
        {R"("application/json; charset=utf-8")", "application/json; charset=utf-8"},
        {R"("application/json\r\nX-Extra: 1")", "application/x-ndjson"},
        {R"("json")", "application/x-ndjson"},
        {R"("")", "application/x-ndjson"},
        {"7", "application/x-ndjson"},
    };
    for (const auto& c : cases) {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // Load reads it.
        std::ofstream(root / "data" / "services.json")
            << R"({"events": {"endpoint": "http://127.0.0.1:9/", "content_type": )" << c.json
            << "}}";
        engine::Resources::SetContentRoot(root);
        const ServicesSettings s = ServicesSettings::Load();
        engine::Resources::SetContentRoot(saved);
        EXPECT_EQ(s.eventsContentType, c.expected) << c.json;
        EXPECT_EQ(s.eventsEndpoint, "http://127.0.0.1:9/") << "the rest of the file still counts";
    }
}

}  // namespace
}  // namespace QuillfenSDK
