/*
 * Checks that an absolute XDG_DATA_HOME decides the data folder, and that an unset, empty or
 * relative one falls back to .local/share under HOME.
 */
#include "engine/prefs/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, since setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value unsets the variable, which is a different case from setting it to "".
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsXdgDataHomeWhenItIsAnAbsolutePath) {
    ScopedEnv home("HOME", "/home/player");
    const std::pair<const char*, const char*> cases[] = {
        {"/data/xdg", "/data/xdg/tollberry"},
        {nullptr, "/home/player/.local/share/tollberry"},
        {"", "/home/player/.local/share/tollberry"},
        {"relative/dir", "/home/player/.local/share/tollberry"},
    };
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(expected)) << (xdg ? xdg : "(unset)");
    }
}

}  // namespace
}  // namespace engine
