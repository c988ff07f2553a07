// Cost of the preference store's hot operations on a file store: a read of an existing key
// (served from the in-memory mirror), a durable write (through to SQLite before it returns) and
// a batch of four (a won level: its advance and what it owes, in one transaction); and of the
// start-up's open, which reads the whole file through the integrity check.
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

void BM_SetIntBatchOfFour(benchmark::State& state) {
    BenchStore bench;
    int value = 0;
    for (auto _ : state) {
        engine::PreferenceStore::Batch batch(*bench.store);
        ++value;
        for (const char* key : {"CurrentLevel", "PendingLevel", "PendingLevelCoins", "Coin"})
            bench.store->SetInt(key, value);
    }
}
BENCHMARK(BM_SetIntBatchOfFour);

// A save of a long-played install: state.range(0) keys (levels, ranking scores, remote values).
void BM_OpenWithIntegrityCheck(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("tollberry-prefs-open-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        auto store = engine::PreferenceStore::Open(dir / "prefs.db");
        engine::PreferenceStore::Batch batch(*store);
        for (int i = 0; i < state.range(0); ++i)
            store->SetInt("Key" + std::to_string(i), i);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::PreferenceStore::Open(dir / "prefs.db"));
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenWithIntegrityCheck)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
