#include "engine/prefs/durable_files.h"

#include "engine/core/log.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <array>

namespace engine {

namespace {

// The page's syncfs, asked for on the browser's main thread (a save may be written from a
// services worker); the page coalesces requests that overlap.
void CopyToPersistentStorage() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.tollberrySync)
            Module.tollberrySync();
    });
}

sqlite3_vfs base;
sqlite3_vfs wrapped;

// The file kinds of the underlying VFS each get a copy of their methods whose writes, syncs and
// truncations also ask for the files to be copied out. Syncs alone would not do: the saves run
// in WAL mode with synchronous=NORMAL, where a commit only appends to the log without a sync.
// The copy runs after the current turn of the page, and a log caught between two commits still
// holds only whole transactions, so a copy taken at any moment opens as the last commit.
// A VFS has very few kinds; more than this many is a fault worth hearing of.
struct Methods {
    const sqlite3_io_methods* original = nullptr;
    sqlite3_io_methods copy{};
};
std::array<Methods, 8> methods;

const sqlite3_io_methods* OriginalOf(const sqlite3_file* file) {
    for (const Methods& m : methods)
        if (&m.copy == file->pMethods)
            return m.original;
    return nullptr;
}

int Copied(int rc) {
    if (rc == SQLITE_OK)
        CopyToPersistentStorage();
    return rc;
}

int WriteThenCopy(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    const sqlite3_io_methods* original = OriginalOf(file);
    return Copied(original ? original->xWrite(file, data, amount, offset) : SQLITE_IOERR_WRITE);
}

int TruncateThenCopy(sqlite3_file* file, sqlite3_int64 size) {
    const sqlite3_io_methods* original = OriginalOf(file);
    return Copied(original ? original->xTruncate(file, size) : SQLITE_IOERR_TRUNCATE);
}

int SyncThenCopy(sqlite3_file* file, int flags) {
    const sqlite3_io_methods* original = OriginalOf(file);
    return Copied(original ? original->xSync(file, flags) : SQLITE_IOERR_FSYNC);
}

const sqlite3_io_methods* CopyOf(const sqlite3_io_methods* original) {
    for (Methods& m : methods) {
        if (m.original == original)
            return &m.copy;
        if (!m.original) {
            m.original = original;
            m.copy = *original;
            m.copy.xWrite = WriteThenCopy;
            m.copy.xTruncate = TruncateThenCopy;
            m.copy.xSync = SyncThenCopy;
            return &m.copy;
        }
    }
    return nullptr;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = base.xOpen(&base, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods)
        return rc;
    if (const sqlite3_io_methods* copy = CopyOf(file->pMethods))
        file->pMethods = copy;
    else
        Log::Warn("Saves: a file of an unknown kind is not copied to the browser's storage");
    return rc;
}

// A deleted journal must go from the browser's storage too, or it would come back on reload.
int DeleteThenCopy(sqlite3_vfs*, const char* name, int syncDir) {
    return Copied(base.xDelete(&base, name, syncDir));
}

}  // namespace

void DurableFiles::Install() {
    static bool installed = false;
    if (installed)
        return;
    sqlite3_initialize();
    const sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    if (!system) {
        Log::Warn("Saves: no SQLite file system to make durable");
        return;
    }
    base = *system;
    wrapped = *system;
    wrapped.zName = "tollberry-durable";
    wrapped.xOpen = Open;
    wrapped.xDelete = DeleteThenCopy;
    sqlite3_vfs_register(&wrapped, 1);
    installed = true;
}

}  // namespace engine
