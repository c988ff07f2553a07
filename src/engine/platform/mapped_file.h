#pragma once
// A file's bytes, mapped read only. A page is read from the file when it is first touched and
// stays the system's to drop and read again, so a big file of which little is read (a font,
// whose glyphs for scripts the game never shows are never drawn) costs what is read, not its
// size. Where mapping fails (no such file, an empty one, a system without it) the bytes are
// read into memory instead, or the file is empty.
#include <cstddef>
#include <string>

namespace engine {

class MappedFile {
  public:
    MappedFile() = default;
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // Whether the bytes are the system's mapping (false: read into memory, or empty).
    bool Mapped() const { return mapped_; }

  private:
    void Reset();

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::string read_;
};

}  // namespace engine
