/*
 * Opens libcurl at run time on the first call to Get and fills one table of function pointers for
 * the whole process. The outcome of that single attempt is kept: later calls return the same
 * table, or null with the same reason. Concurrent first callers wait in call_once until the
 * attempt is over, so the pointers need no lock afterwards.
 */
#include "game/services/curl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace QuillfenSDK {

namespace {

// The ABI the headers describe.
constexpr const char* kSoname = "libcurl.so.4";

std::atomic<bool> loaded{false};

template <typename F>
bool Bind(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    // Keeps the first missing name only; later misses find the text already filled.
    if (!out && error.empty())
        error = std::string(kSoname) + " has no " + name;
    return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    static std::once_flag once;
    static CurlLibrary library;
    static bool ok = false;
    static std::string why;
    std::call_once(once, [] {
        // Never closed: curl's global state lives until the process ends.
        void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            why = std::string("cannot open ") + kSoname + ": " + (reason ? reason : "not found");
            return;
        }
        // Set before the symbols are bound, so Loaded() can be true while Get returns null, for
        // instance when a symbol is missing.
        loaded = true;
        CurlLibrary& l = library;
        bool bound = Bind(handle, "curl_global_init", l.globalInit, why);
        bound &= Bind(handle, "curl_easy_init", l.easyInit, why);
        bound &= Bind(handle, "curl_easy_setopt", l.easySetopt, why);
        bound &= Bind(handle, "curl_easy_perform", l.easyPerform, why);
        bound &= Bind(handle, "curl_easy_getinfo", l.easyGetinfo, why);
        bound &= Bind(handle, "curl_easy_strerror", l.easyStrerror, why);
        bound &= Bind(handle, "curl_easy_cleanup", l.easyCleanup, why);
        bound &= Bind(handle, "curl_slist_append", l.slistAppend, why);
        bound &= Bind(handle, "curl_slist_free_all", l.slistFreeAll, why);
        if (!bound)
            return;
        // Runs after the binding check because both globalInit and easyStrerror are called through
        // the table.
        if (const CURLcode code = l.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            why = std::string("libcurl could not start: ") + l.easyStrerror(code);
            return;
        }
        ok = true;
    });
    if (!ok && error)
        *error = why;
    return ok ? &library : nullptr;
}

bool CurlLibrary::Loaded() { return loaded; }

}  // namespace QuillfenSDK
