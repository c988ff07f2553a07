/*
 * Copies the database and -wal files into a new numbered folder (0, 1, 2 and so on) when the file
 * layer reports a coming write while armed, or when asked directly.
 */
#include "support/kill_points.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

void CopyFile(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

}  // namespace

KillPoints::KillPoints(fs::path dataDir, fs::path copiesDir)
    : dataDir_(std::move(dataDir)), copiesDir_(std::move(copiesDir)), layer_([this] {
          if (armed_)
              TakeCopy();
          // The answer is 0 whether armed or not, so the write goes ahead after the copy.
          return 0;
      }) {
    fs::create_directories(copiesDir_);
}

void KillPoints::TakeCopy() {
    const fs::path to = copiesDir_ / std::to_string(copies_.size());
    fs::create_directories(to);
    for (const char* name : {"prefs.db", "prefs.db-wal", "events.db", "events.db-wal"})
        if (fs::exists(dataDir_ / name))
            CopyFile(dataDir_ / name, to / name);
    copies_.push_back(to);
}
