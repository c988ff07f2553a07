/*
 * Loads JSON and text through the static Resources functions from a temporary content folder that
 * the fixture creates afresh for each test. Tests write files below that folder, load them by
 * resource path, and compare the result with the error lines a log listener has gathered. The
 * content root and the listener list are shared by the whole process, so the fixture puts both
 * back afterwards.
 */
#include "engine/resource/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and the counter keeps apart the
        // tests within one process.
        static std::atomic<int> counter{0};
        // This must be read before SetContentRoot below replaces it, or TearDown would restore the
        // temporary folder.
        previousRoot_ = Resources::ContentRoot();
        root_ = fs::temp_directory_path() /
                ("tollberry-content-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        Resources::SetContentRoot(root_);
        listener_ = Log::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error)
                errors_.push_back(line);
        });
    }
    // The listener holds this fixture's pointer, so it has to go before the fixture does.
    void TearDown() override {
        Log::RemoveListener(listener_);
        Resources::SetContentRoot(previousRoot_);
        fs::remove_all(root_);
    }

    void Write(const std::string& relative, const std::string& text) {
        fs::path file = root_ / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps newlines as written, which the raw text comparisons rely on. The
        // temporary stream closes at the semicolon, so a load right after sees the whole file.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path previousRoot_;
    fs::path root_;
    int listener_ = 0;
    std::vector<std::string> errors_;
};

// "Levels/Level01" has no file as written and is found as levels/Level01.json. Only the first
// folder is tried in lower case, and a path that already ends in .json works too.
TEST_F(ResourcesTest, JsonIsFoundAsWrittenOrUnderALowerCaseFirstFolder) {
    Write("levels/Level01.json", R"({"id": 1})");
    Write("data/Offers.json", R"({"id": 2})");
    Write("Popups/levels/Deep.json", R"({"id": 3})");
    Write("localization.json", R"({"id": 4})");

    const std::pair<const char*, int> cases[] = {{"Levels/Level01", 1}, {"levels/Level01", 1},
                                                 {"data/Offers", 2},    {"Popups/levels/Deep", 3},
                                                 {"localization", 4},   {"data/Offers.json", 2}};
    for (const auto& [path, id] : cases) {
        auto json = Resources::LoadJson(path);
        ASSERT_TRUE(json.has_value()) << path;
        EXPECT_EQ((*json)["id"], id) << path;
    }
    // A first try that misses before the lower-case folder matches must not log an error.
    EXPECT_TRUE(errors_.empty());
}

// This needs a case-sensitive file system; elsewhere the second Write would replace the first
// file.
TEST_F(ResourcesTest, AFileNamedExactlyAsAskedWinsOverTheLowerCaseFolder) {
    Write("Levels/Level01.json", R"({"which": "as written"})");
    Write("levels/Level01.json", R"({"which": "lower case"})");
    EXPECT_EQ((*Resources::LoadJson("Levels/Level01"))["which"], "as written");
}

TEST_F(ResourcesTest, MissingResourceLogsItsPathAndGivesNothing) {
    EXPECT_FALSE(Resources::LoadJson("Levels/Level99").has_value());
    EXPECT_FALSE(Resources::LoadText("Texts/Nothing").has_value());
    // One line for each failed load, naming the path as the caller asked for it.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("Levels/Level99"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find("Texts/Nothing"), std::string::npos) << errors_[1];
}

TEST_F(ResourcesTest, BrokenJsonLogsTheFileAndWhereParsingStopped) {
    // The doubled comma sits on the third line of the text.
    Write("levels/Level02.json", "{\n  \"id\": 2,\n  \"vehicles\": [1, 2,, 3]\n}\n");
    EXPECT_FALSE(Resources::LoadJson("Levels/Level02").has_value());
    ASSERT_EQ(errors_.size(), 1u);
    const std::string& line = errors_[0];
    // The message names the file really opened, with its lower-case folder, rather than the path
    // asked for.
    EXPECT_NE(line.find((root_ / "levels/Level02.json").string()), std::string::npos) << line;
    EXPECT_NE(line.find("line 3, column"), std::string::npos) << line;
}

TEST_F(ResourcesTest, PathsOutsideTheContentFolderAreRefused) {
    Write("inside.json", "{}");
    fs::create_directories(root_ / "sub");
    // "sub/../inside" would end at the existing inside.json and is still refused, so the rule is
    // against any ".." step and not just against leaving the root. Both loaders must log, hence
    // two errors for each path.
    for (const std::string path :
         {"../inside", "sub/../../inside", "sub/../inside", "..", "/etc/hostname", ""}) {
        errors_.clear();
        EXPECT_FALSE(Resources::LoadJson(path).has_value()) << path;
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_EQ(errors_.size(), 2u) << path;
    }
    // Dots inside a name are not a climb.
    Write("levels/Level..01.json", "{}");
    // The extension is appended, not swapped: ".01" stays part of the name.
    EXPECT_TRUE(Resources::LoadJson("Levels/Level..01").has_value());
}

TEST_F(ResourcesTest, TextLoadsRawByExactNameThenTxtThenJson) {
    Write("texts/credits.txt", "Made by us\n");
    Write("texts/notes.md", "# notes");
    Write("levels/Level03.json", "{ not parsed }");
    EXPECT_EQ(Resources::LoadText("Texts/credits"), "Made by us\n");
    EXPECT_EQ(Resources::LoadText("texts/notes.md"), "# notes");
    // LoadText does not parse, so text that is invalid JSON comes back unchanged.
    EXPECT_EQ(Resources::LoadText("Levels/Level03"), "{ not parsed }");
    Write("texts/empty.txt", "");
    // An empty file gives an optional holding "", which differs from the empty optional of a
    // missing file.
    EXPECT_EQ(Resources::LoadText("texts/empty"), "");
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace engine
