// Flushing the preference store: what a record save costs on the main thread.

#include "engine/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

std::filesystem::path FreshFolder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("solitaire-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Twenty changed keys per save, mixed like the game's records: counters and JSON texts.
void BM_PrefsFlushTwentyKeys(benchmark::State& state) {
    const auto folder = FreshFolder();
    {
        engine::PrefsStore store(folder / "prefs.db");
        const std::string record(300, 'r');
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int key = 0; key < 10; ++key) store.SetInt("count" + std::to_string(key), round + key);
            for (int key = 0; key < 10; ++key)
                store.SetString("record" + std::to_string(key), record + std::to_string(round));
            store.Save();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsFlushTwentyKeys)->Unit(benchmark::kMicrosecond);

// A save while another process holds the store's write lock: it must give up at once, not wait.
void BM_PrefsFlushUnderAForeignLock(benchmark::State& state) {
    const auto folder = FreshFolder();
    const auto file = folder / "prefs.db";
    {
        engine::PrefsStore store(file);
        store.SetInt("seed", 1);
        store.Save();
        sqlite3* other = nullptr;
        sqlite3_open(file.c_str(), &other);
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        int round = 0;
        for (auto _ : state) {
            store.SetInt("moves", ++round);
            store.Save();
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsFlushUnderAForeignLock)->Unit(benchmark::kMicrosecond);

// A store another process has kept to itself since before the launch: each save tries to open it
// again, and that try must not wait for the lock either.
void BM_PrefsFlushLockedSinceLaunch(benchmark::State& state) {
    const auto folder = FreshFolder();
    const auto file = folder / "prefs.db";
    { engine::PrefsStore(file).SetInt("seed", 1); }
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                 nullptr, nullptr, nullptr);
    {
        engine::PrefsStore store(file);
        int round = 0;
        for (auto _ : state) {
            store.SetInt("moves", ++round);
            store.Save();
        }
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsFlushLockedSinceLaunch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
