/*
 * Checks how the content folder is found from the program's path and the environment. The fixture
 * builds folders under a temporary root and fills env_, and its Locate hands the locator a lookup
 * over env_ in place of the real environment. Tests then compare the folder found, or the list of
 * places tried, with what they created. The last test uses no fixture and asks about the running
 * process itself.
 */
#include "engine/resource/content_locator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fake machine in a temporary folder: the folders a case creates, and its environment.
class ContentLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders;
        // whatever an earlier run left under the same id is removed first.
        root_ = fs::temp_directory_path() / ("tollberry-locator-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Returns the normalized path because fs::path compares element by element: "a/../b" and "b"
    // are unequal even where they name the same folder.
    fs::path Make(const std::string& relative) {
        fs::create_directories(root_ / relative);
        return (root_ / relative).lexically_normal();
    }
    ContentLocator::Result Locate(const std::string& exe) {
        // An empty exe is passed on as an empty path, since root_ / "" would name the root folder
        // instead.
        return ContentLocator::Locate("tollberry", exe.empty() ? fs::path() : root_ / exe,
                                      [this](const char* name) -> std::optional<std::string> {
                                          auto it = env_.find(name);
                                          // An unset variable gives nullopt, which keeps it
                                          // distinct from one set to an empty string.
                                          if (it == env_.end())
                                              return std::nullopt;
                                          return it->second;
                                      });
    }

    fs::path root_;
    std::map<std::string, std::string> env_;
};

TEST_F(ContentLocatorTest, FindsTheContentOfABuildTreeAnInstallAndAMovedInstall) {
    struct Case {
        const char* name;
        const char* folder;  // created
        const char* exe;
    };
    const Case cases[] = {
        {"build tree", "build/content", "build/tollberry"},
        {"program one folder deeper", "build/content", "build/fuzz/level_fuzz"},
        {"installed under games/", "usr/share/tollberry", "usr/games/tollberry"},
        {"installed under bin/", "opt/tb/share/tollberry", "opt/tb/bin/tollberry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty root, so a folder made for an earlier case cannot be the
        // one found.
        fs::remove_all(root_);
        const fs::path expected = Make(c.folder);
        // This folder is never created, so a match has to come from the places derived from the
        // program's path.
        env_ = {{"XDG_DATA_DIRS", (root_ / "nowhere").string()}};
        auto result = Locate(c.exe);
        ASSERT_TRUE(result.found);
        EXPECT_EQ(*result.found, expected);
    }
}

TEST_F(ContentLocatorTest, TheXdgDataDirsComeAfterTheProgramsOwnFolderAndSkipRelativeEntries) {
    const fs::path second = Make("xdg2/tollberry");
    Make("relative/tollberry");
    // xdg1 is listed but never created, so the search has to go on past it to xdg2.
    env_ = {{"XDG_DATA_DIRS",
             "relative:" + (root_ / "xdg1").string() + ":" + (root_ / "xdg2").string()}};
    auto result = Locate("bin/tollberry");
    ASSERT_TRUE(result.found);
    EXPECT_EQ(*result.found, second);
    // Nothing next to the program, so each of its places was tried first.
    EXPECT_EQ(result.tried.front(), (root_ / "bin/content").lexically_normal());

    // The program's own share folder wins over the data dirs.
    const fs::path own = Make("share/tollberry");
    // xdg2/tollberry still exists here, so this result shows the order of the search and not just
    // that one folder was left.
    EXPECT_EQ(*Locate("bin/tollberry").found, own);
}

TEST_F(ContentLocatorTest, AnOverrideIsTheOnlyPlaceTriedAndAMissingOneIsNamed) {
    // This is where the program would find its content without the override, as in the build tree
    // case above, so finding nothing below proves there is no fallback.
    Make("build/content");
    env_ = {{"TOLLBERRY_CONTENT", (root_ / "mine").string()}};
    auto missing = Locate("build/tollberry");
    EXPECT_FALSE(missing.found);
    ASSERT_EQ(missing.tried.size(), 1u);
    EXPECT_EQ(ContentLocator::NotFoundLine(missing),
              "No game content found; looked in " + (root_ / "mine").string());

    const fs::path mine = Make("mine");
    EXPECT_EQ(*Locate("build/tollberry").found, mine);
}

TEST_F(ContentLocatorTest, NothingFoundNamesEveryPlaceLookedIn) {
    env_ = {{"XDG_DATA_DIRS", (root_ / "a").string() + ":" + (root_ / "b").string()}};
    auto result = Locate("games/tollberry");
    EXPECT_FALSE(result.found);
    const std::string line = ContentLocator::NotFoundLine(result);
    // Only fragments are matched, because the root's name changes with the process id.
    for (const char* place :
         {"games/content", "/content", "share/tollberry", "a/tollberry", "b/tollberry"})
        EXPECT_NE(line.find(place), std::string::npos) << place << " in " << line;
}

TEST(ContentLocatorSelf, ThisTestProgramFindsTheContentLinkedIntoItsBuildTree) {
    auto result = ContentLocator::LocateForThisProcess("tollberry");
    ASSERT_TRUE(result.found) << ContentLocator::NotFoundLine(result);
    // Looking for a file inside keeps an empty folder of the right name from passing.
    EXPECT_TRUE(fs::exists(*result.found / "localization.json"));
}

}  // namespace
}  // namespace engine
