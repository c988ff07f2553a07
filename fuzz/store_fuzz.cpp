// Preference store files as a damaged disk or a stray program could leave them: each input is
// written as the store file and opened the way the game opens its saves. Whatever the bytes,
// the open must give a usable store, and a file it sets aside must keep the bytes it had.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "fuzz_log_check.h"

namespace fs = std::filesystem;

namespace {

fs::path& Dir() {
    static fs::path dir;
    return dir;
}

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::CheckLogLines();
    // Memory-backed when the machine has it: each input is a few file writes and renames.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    Dir() = base / ("tollberry-store-fuzz-" + std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const fs::path& dir = Dir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;
    {
        auto store = engine::PreferenceStore::Open(file);
        if (!store)
            Finding("Open answered null");
        // Whatever survived the open reads as its type or the default, and a write holds.
        store->GetInt("CurrentLevel", 1);
        store->GetString("TimeDailyReward");
        store->SetInt("Coin", 5);
        if (store->GetInt("Coin") != 5)
            Finding("a write did not read back");
    }
    // A file that was set aside keeps every byte it had; the fresh store takes its place.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (kept != bytes)
                Finding("a file set aside lost bytes");
        }
    }
    return 0;
}
