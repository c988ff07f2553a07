/*
 * Checks that a lock file admits one holder at a time across processes, and that a failed attempt
 * gives both an outcome and a readable reason.
 */
#include "engine/prefs/data_dir_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DataDirLockTest, ASecondHolderIsRefusedAndToldWhoHoldsItUntilTheFirstLetsGo) {
    const fs::path dir = fs::temp_directory_path() / ("tollberry-lock-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db.lock";
    DataDirLock::Outcome outcome;
    std::string why;
    auto first = DataDirLock::Acquire(file, outcome, why);
    ASSERT_TRUE(first) << why;
    EXPECT_EQ(outcome, DataDirLock::Outcome::Acquired);

    // Another process, as a second copy of the game would be.
    const pid_t child = fork();
    // The child reports through its exit status, because a gtest failure recorded in its copy of
    // memory would not reach the parent.
    if (child == 0) {
        DataDirLock::Outcome theirs;
        std::string message;
        auto second = DataDirLock::Acquire(file, theirs, message);
        const bool refused =
            !second && theirs == DataDirLock::Outcome::HeldByAnother &&
            message.find("process " + std::to_string(getppid())) != std::string::npos;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Let go after the child has been reaped, so its attempt surely ran while the parent still
    // held the lock. Acquiring again then shows that dropping the holder is enough, though the
    // folder still exists.
    first.reset();
    auto again = DataDirLock::Acquire(file, outcome, why);
    EXPECT_TRUE(again) << why;
    fs::remove_all(dir);
}

TEST(DataDirLockTest, AFolderThatCannotHoldTheLockSaysWhy) {
    DataDirLock::Outcome outcome;
    std::string why;
    EXPECT_FALSE(DataDirLock::Acquire("/nonexistent-folder/prefs.db.lock", outcome, why));
    EXPECT_EQ(outcome, DataDirLock::Outcome::Unavailable);
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
}

}  // namespace
}  // namespace engine
