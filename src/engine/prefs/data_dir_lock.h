#pragma once
// One running game per data folder. Two copies on the same saves would each keep their own
// picture of the coins and the level and overwrite the other's (two wins ending with the coins
// of one), so the second is refused at start. The lock is a file next to the store, held with
// flock for the life of the process: the system lets go of it when the process ends, however
// it ends, so a crash never leaves a stale lock behind.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
  public:
    enum class Outcome {
        Acquired,
        HeldByAnother,  // another process holds it: refuse to run on these saves
        Unavailable,    // the lock file cannot be made (read-only folder, no descriptors, ...)
    };

    // Takes the lock at `lockFile`, creating it. On anything but Acquired the answer is empty
    // and `why` holds one line: who holds it, or why the file could not be made.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& lockFile,
                                                Outcome& outcome, std::string& why);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
