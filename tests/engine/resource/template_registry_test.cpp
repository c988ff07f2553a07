/*
 * Registers builder functions under path strings, then builds, lists and removes them by path. A
 * builder runs anew on each Build, while a path without one yields a default value and a logged
 * error, which the first test collects through a log listener.
 */
#include "engine/resource/template_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

TEST(TemplateRegistryTest, BuildsRegisteredTemplatesAndReportsUnknownOnes) {
    std::vector<std::string> errors;
    int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });

    TemplateRegistry<std::shared_ptr<std::string>> views;
    int built = 0;
    views.Register("Popups/ToolView", [&] {
        ++built;
        return std::make_shared<std::string>("tool view");
    });
    auto first = views.Build("Popups/ToolView");
    auto second = views.Build("Popups/ToolView");
    // Stops here if a build failed, since the next check dereferences the pointer.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, "tool view");
    EXPECT_NE(first, second);  // each build is a new instance
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(views.Build("Popups/Missing"), nullptr);
    // A null builder leaves the path unregistered.
    views.Register("Popups/Empty", nullptr);
    EXPECT_FALSE(views.Has("Popups/Empty"));
    EXPECT_EQ(views.Build("Popups/Empty"), nullptr);
    // One line comes from Popups/Missing, and the calls for Popups/Empty add exactly one more
    // between them.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Popups/Missing"), std::string::npos) << errors[0];

    // The listener refers to the local errors vector, so it must be removed before that goes out
    // of scope.
    Log::RemoveListener(listener);
}

TEST(TemplateRegistryTest, PathsListsTheRegisteredOnesUnderAPrefix) {
    TemplateRegistry<int> registry;
    registry.Register("Popups/WinView", [] { return 1; });
    registry.Register("Popups/LoseView", [] { return 2; });
    registry.Register("Levels/Level01", [] { return 3; });
    registry.Register("Popups/Empty", nullptr);  // no builder: nothing to build, not listed
    // The result is sorted by path, not by registration: LoseView comes first though it was added
    // second.
    EXPECT_EQ(registry.Paths("Popups/"),
              (std::vector<std::string>{"Popups/LoseView", "Popups/WinView"}));
    // Without a prefix every registered path is listed.
    EXPECT_EQ(registry.Paths().size(), 3u);
    registry.Unregister("Popups/WinView");
    EXPECT_EQ(registry.Paths("Popups/"), std::vector<std::string>{"Popups/LoseView"});
}

}  // namespace
}  // namespace engine
