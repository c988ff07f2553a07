// Cost of the preference store's two hot operations on a file store: a read of an existing key
// (served from the in-memory mirror) and a durable write (through to SQLite before it returns).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// A file store in its own temp folder with a couple of hundred keys, removed afterwards.
class BenchStore {
  public:
    BenchStore()
        : dir_(fs::temp_directory_path() / ("tollberry-prefs-bench-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        store = engine::PreferenceStore::Open(dir_ / "prefs.db");
        for (int i = 0; i < 200; ++i)
            store->SetInt("Key" + std::to_string(i), i);
    }
    ~BenchStore() {
        store.reset();
        fs::remove_all(dir_);
    }
    std::unique_ptr<engine::PreferenceStore> store;

  private:
    fs::path dir_;
};

void BM_GetIntExistingKey(benchmark::State& state) {
    BenchStore bench;
    const std::string key = "CurrentLevel";
    bench.store->SetInt(key, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->GetInt(key));
}
BENCHMARK(BM_GetIntExistingKey);

void BM_SetIntDurable(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store->IsPersistent()) {
        state.SkipWithError("no file store");
        return;
    }
    const std::string key = "Coin";
    int value = 0;
    for (auto _ : state)
        bench.store->SetInt(key, ++value);
}
BENCHMARK(BM_SetIntDurable);

}  // namespace
