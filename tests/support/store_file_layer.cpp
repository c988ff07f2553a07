/*
 * Puts a forwarding VFS in front of SQLite's default one. The constructor registers it as the new
 * default, so a later open that names no VFS lands in Open, which opens the real file and hands
 * SQLite a method table of forwards. Writes and truncations of watched files first ask the active
 * layer's callback, and a nonzero answer goes back to SQLite without touching the real file. The
 * VFS pointers and the active layer are globals, which is why only one layer can live at a time.
 */
#include "support/store_file_layer.h"

#include <sqlite3.h>

namespace {

StoreFileLayer* active = nullptr;
sqlite3_vfs* real = nullptr;
sqlite3_vfs layer{};

// Our file: the real one's methods, and the real file's own state right after ours.
struct File {
    // Must stay the first member: SQLite holds a sqlite3_file pointer, and the casts here take it
    // to be the address of the whole File.
    sqlite3_file base;
    const sqlite3_io_methods* realMethods;
    bool watched;
    // The real file follows (szOsFile bytes).
};

// Steps over one File to reach the real state. With 8-byte pointers File is padded to 24 bytes, so
// the real file starts at byte 24.
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
}
const sqlite3_io_methods& M(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->realMethods; }

int Close(sqlite3_file* f) { return M(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return M(f).xRead(Real(f), p, n, o); }
// Once the layer is gone active is null, and the write passes unasked.
int Before(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->watched && active ? active->BeforeWrite() : SQLITE_OK;
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (int code = Before(f); code != SQLITE_OK)
        return code;
    return M(f).xWrite(Real(f), p, n, o);
}
// Shrinking changes the stored bytes too, so it is reported like a write.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int code = Before(f); code != SQLITE_OK)
        return code;
    return M(f).xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return M(f).xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return M(f).xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return M(f).xUnlock(Real(f), l); }
int CheckLock(sqlite3_file* f, int* out) { return M(f).xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return M(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f).xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return M(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p) {
    return M(f).xShmMap(Real(f), i, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return M(f).xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { M(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return M(f).xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return M(f).xFetch(Real(f), o, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return M(f).xUnfetch(Real(f), o, p); }

// Version 3 tells SQLite that the shared-memory and fetch methods may be called, so the real
// file's table must have them too.
const sqlite3_io_methods kMethods = {
    3,       Close,      Read,   Write,  Truncate, Sync,       FileSize, Lock,  Unlock, CheckLock,
    Control, SectorSize, Device, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->realMethods = nullptr;
    // Rollback journals and temporary files carry other flags, so their writes go through
    // unreported.
    file->watched = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    const int code = real->xOpen(real, name, Real(f), flags, outFlags);
    // Null methods tell SQLite there is nothing to close. A failed open can still leave methods
    // set, and SQLite then calls xClose, so the test is on the pointer and not on the code.
    if (Real(f)->pMethods == nullptr) {
        f->pMethods = nullptr;
        return code;
    }
    file->realMethods = Real(f)->pMethods;
    f->pMethods = &kMethods;
    return code;
}

int Delete(sqlite3_vfs*, const char* name, int sync) { return real->xDelete(real, name, sync); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int FullPath(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void) { return real->xDlSym(real, h, s); }
void DlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int LastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return real->xCurrentTimeInt64(real, out);
}

}  // namespace

StoreFileLayer::StoreFileLayer(std::function<int()> beforeWrite)
    : beforeWrite_(std::move(beforeWrite)) {
    // Looked up before registering; afterwards the default would be this layer, and each forward
    // would call itself.
    real = sqlite3_vfs_find(nullptr);
    layer = *real;
    // Version 2 ends at xCurrentTimeInt64, so SQLite does not use the later system-call members
    // copied from the real VFS.
    layer.iVersion = 2;
    // SQLite allocates this many bytes per file, which must hold File and the real state behind
    // it.
    layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    layer.zName = "store-file-layer";
    layer.pNext = nullptr;
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xAccess = Access;
    layer.xFullPathname = FullPath;
    layer.xDlOpen = DlOpen;
    layer.xDlError = DlError;
    layer.xDlSym = DlSym;
    layer.xDlClose = DlClose;
    layer.xRandomness = Randomness;
    layer.xSleep = Sleep;
    layer.xCurrentTime = CurrentTime;
    layer.xGetLastError = LastError;
    layer.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&layer, 1);
    active = this;
}

StoreFileLayer::~StoreFileLayer() {
    active = nullptr;
    sqlite3_vfs_unregister(&layer);
}

int StoreFileLayer::BeforeWrite() { return beforeWrite_ ? beforeWrite_() : SQLITE_OK; }
