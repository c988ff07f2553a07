#include "engine/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/resource/log_text.h"

namespace engine {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& lockFile,
                                                  Outcome& outcome, std::string& why) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        why = "cannot create " + Printable(lockFile.string()) + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        // The holder wrote its process id in the file; it helps to know which window to close.
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (err != EWOULDBLOCK) {
            outcome = Outcome::Unavailable;
            why = "cannot lock " + Printable(lockFile.string()) + " (" + std::strerror(err) + ")";
            return nullptr;
        }
        outcome = Outcome::HeldByAnother;
        const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        why = Printable(lockFile.string()) + " is held by " +
              (pid > 0 ? "process " + std::to_string(pid) : std::string("another process"));
        return nullptr;
    }
    // The number only helps the message of a refused second copy; a failed write costs that.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    outcome = Outcome::Acquired;
    why.clear();
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace engine
