// The game flow's costs on the main thread: writing and reading the game in progress (the app going
// to the background, the next start), and whole games played through pointer events on the virtual
// clock.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/Log.h"
#include "flow/DealDatabase.h"
#include "flow/GameSaveHelper.h"
#include "flow/GameWorld.h"

namespace {

using flow::testing::CardId;
using flow::testing::GameWorld;

class BenchFolder {
  public:
    BenchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("solitaire-flow-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
        const std::string deal = flow::testing::CardsText(flow::testing::TapThroughDeal());
        flow::testing::WriteDealTable(path_ / "Level.db", 1, {{1, 77, deal}});
        flow::testing::WriteDealTable(path_ / "Level.db", 3, {{1, 77, deal}});
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    GameWorld::Options Options() const { return {path_, path_ / "Level.db"}; }

  private:
    std::filesystem::path path_;
};

// A game in progress: stock half drawn, a few cards up, an undo history of a dozen records.
void PlayOpening(GameWorld& world) {
    world.NewGame();
    for (int rank = 1; rank <= 3; ++rank)
        for (int suit = 1; suit <= 4; ++suit) {
            world.TapPile(14);
            world.TapCard(CardId(suit, rank));
        }
}

void QuietLog() {
    engine::Log::SetStderr(false);
}

void BM_SaveGameInProgress(benchmark::State& state) {
    QuietLog();
    BenchFolder folder;
    GameWorld world(folder.Options());
    PlayOpening(world);
    for (auto _ : state) world.logic().Save();
}
BENCHMARK(BM_SaveGameInProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadGameInProgress(benchmark::State& state) {
    QuietLog();
    BenchFolder folder;
    GameWorld world(folder.Options());
    PlayOpening(world);
    world.logic().Save();
    for (auto _ : state) benchmark::DoNotOptimize(world.logic().Load());
}
BENCHMARK(BM_LoadGameInProgress)->Unit(benchmark::kMicrosecond);

// New game, 24 stock draws, 52 taps to the foundations and the win, every animation run out on
// the 60 Hz virtual clock.
void BM_FullScriptedGame(benchmark::State& state) {
    QuietLog();
    BenchFolder folder;
    GameWorld world(folder.Options());
    for (auto _ : state) {
        // Winnable deals are never reshuffled, however many games were played.
        world.NewGame(flow::GameType::Winnable);
        for (int rank = 1; rank <= 6; ++rank)
            for (int suit = 1; suit <= 4; ++suit) {
                world.TapPile(14);
                world.TapCard(CardId(suit, rank));
            }
        for (int rank = 7; rank <= 13; ++rank)
            for (int suit = 1; suit <= 4; ++suit) world.TapCard(CardId(suit, rank));
        if (!world.logic().IsWin()) state.SkipWithError("the scripted game was not won");
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullScriptedGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
