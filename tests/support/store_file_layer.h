#pragma once
// A thin file layer in front of SQLite's default one, for the stores opened while it lives: it
// is told before every write to a database or its -wal, and may fail that write with a SQLite
// code (SQLITE_FULL: the disk is full) instead of letting it through. One at a time; stores
// opened under it must be closed before it goes.
#include <functional>

class StoreFileLayer {
  public:
    // beforeWrite answers 0 (SQLITE_OK) to let the write through.
    explicit StoreFileLayer(std::function<int()> beforeWrite);
    ~StoreFileLayer();
    StoreFileLayer(const StoreFileLayer&) = delete;
    StoreFileLayer& operator=(const StoreFileLayer&) = delete;

    int BeforeWrite();

  private:
    std::function<int()> beforeWrite_;
};
