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

// The file kinds of the underlying VFS each get a copy of their methods whose sync also copies
// the files out. A VFS has very few kinds; more than this many is a fault worth hearing of.
struct Methods {
    const sqlite3_io_methods* original = nullptr;
    sqlite3_io_methods copy{};
};
std::array<Methods, 8> methods;

int SyncThenCopy(sqlite3_file* file, int flags);

const sqlite3_io_methods* OriginalOf(const sqlite3_file* file) {
    for (const Methods& m : methods)
        if (&m.copy == file->pMethods)
            return m.original;
    return nullptr;
}

int SyncThenCopy(sqlite3_file* file, int flags) {
    const sqlite3_io_methods* original = OriginalOf(file);
    const int rc = original ? original->xSync(file, flags) : SQLITE_IOERR_FSYNC;
    if (rc == SQLITE_OK)
        CopyToPersistentStorage();
    return rc;
}

const sqlite3_io_methods* CopyOf(const sqlite3_io_methods* original) {
    for (Methods& m : methods) {
        if (m.original == original)
            return &m.copy;
        if (!m.original) {
            m.original = original;
            m.copy = *original;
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
    sqlite3_vfs_register(&wrapped, 1);
    installed = true;
}

}  // namespace engine
