/*
 * Gives a file's bytes through one pointer and size, backed either by a system mapping or by the
 * string read_. The constructor tries the mapping first and falls back to reading; mapped_ records
 * which backing is in use, and Reset and the move assignment depend on it.
 */
#include "engine/platform/mapped_file.h"

#include <cstdio>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define TOLLBERRY_HAS_MMAP 1
#endif

namespace engine {

MappedFile::MappedFile(const std::string& path) {
#ifdef TOLLBERRY_HAS_MMAP
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    // mmap rejects a zero length, and other kinds of file may report no useful size, so these go
    // to the read below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // The mapping stays valid after the descriptor is closed.
        void* at =
            ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            data_ = static_cast<const unsigned char*>(at);
            size_ = static_cast<size_t>(info.st_size);
            mapped_ = true;
        }
    }
    ::close(fd);
    if (mapped_)
        return;
#endif
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[1 << 16];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            read_.append(chunk, n);
        std::fclose(f);
    }
    read_.shrink_to_fit();
    // Taken only once read_ has stopped changing, since growing or shrinking it can move its
    // buffer.
    data_ = reinterpret_cast<const unsigned char*>(read_.data());
    size_ = read_.size();
}

MappedFile::~MappedFile() { Reset(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this == &other)
        return *this;
    // Our own mapping must be released before its pointer and size are overwritten.
    Reset();
    mapped_ = std::exchange(other.mapped_, false);
    size_ = std::exchange(other.size_, 0);
    const unsigned char* data = std::exchange(other.data_, nullptr);
    if (mapped_) {
        data_ = data;
    } else {
        // A moved string may keep its bytes in place or not (short strings): point at ours.
        read_ = std::move(other.read_);
        data_ = reinterpret_cast<const unsigned char*>(read_.data());
    }
    other.read_.clear();
    return *this;
}

void MappedFile::Reset() {
#ifdef TOLLBERRY_HAS_MMAP
    // munmap needs the original address and length, so this comes before the fields are cleared.
    if (mapped_)
        ::munmap(const_cast<unsigned char*>(data_), size_);
#endif
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
    read_.clear();
}

}  // namespace engine
