#pragma once
// The data folder as a kill would leave it, at every write the game makes to its stores: while
// armed, a copy of prefs.db and events.db (with their -wal files) is taken just before each
// write SQLite makes to them, and on demand. A process killed at that moment leaves exactly
// these bytes behind (the -shm is an index SQLite rebuilds from the -wal), so opening a copy
// is the next launch after that kill.
//
// Stores opened while it lives are watched (see StoreFileLayer).
#include "support/store_file_layer.h"

#include <filesystem>
#include <string>
#include <vector>

class KillPoints {
  public:
    KillPoints(std::filesystem::path dataDir, std::filesystem::path copiesDir);
    KillPoints(const KillPoints&) = delete;
    KillPoints& operator=(const KillPoints&) = delete;

    void Arm(bool armed) { armed_ = armed; }
    // A copy now, as a kill between two frames leaves the folder.
    void TakeCopy();
    // The copies, oldest first: each is a data folder of its own.
    const std::vector<std::filesystem::path>& Copies() const { return copies_; }

  private:
    std::filesystem::path dataDir_;
    std::filesystem::path copiesDir_;
    std::vector<std::filesystem::path> copies_;
    bool armed_ = false;
    StoreFileLayer layer_;
};
