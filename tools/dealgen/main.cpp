// solitaire-dealgen: writes the packaged deals.
//
//   solitaire-dealgen [--seed S] [--count N] [--threads T] [--assets DIR]
//
// Draws seeded random deals, keeps those the solver proves winnable for the table's draw count and
// writes, under DIR (default: the source tree's assets/):
//   StreamingAssets/Level.db      tables Level_1 and Level_3 (Id, Code, Cards, Active, Step)
//   Level/level1.txt, level2.txt, level3.txt, easyOne.txt, DailyLevel.txt   ids joined by ";"
//   StreamingAssets/pz, StreamingAssets/ey                                  piles of "s-r" cards
// The output depends on the seed and count only: deal k of the stream is the same on any thread
// and the solver's verdicts depend on its state budget, never on time.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "solver/Deal.h"
#include "solver/Solver.h"
#include "solver/SplitMix64.h"

namespace {

namespace fs = std::filesystem;

// Small enough that generation takes seconds; deals that need more are simply not used.
constexpr std::uint64_t kBudget = 200'000;
// Codes are 100000 + the deal's index in the stream; 709394 marks a shuffled game and never occurs
// because the stream is far shorter than that.
constexpr int kCodeBase = 100000;
constexpr int kEasyCount = 40;
// The text lists pick a window of 200 lines starting below these bounds (plus one line more).
constexpr int kWindow = 200;
constexpr int kListLines[3] = {4653 + kWindow + 1, 9024 + kWindow + 1, 9800 + kWindow + 1};
constexpr int kDailyLines = 400;
constexpr int kDailyRounds = 366;
constexpr int kSolvableRounds = 500;

struct Options {
    std::uint64_t seed = 20261223;
    int count = 2100;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    fs::path assets = SOLITAIRE_ASSETS_DIR;
};

struct ProvenDeal {
    std::uint64_t index;
    solver::Deal deal;
    int step;
    int buried;
    std::uint64_t states;
    // Solution length, cards to dig through, and how hard the solver had to look.
    int Difficulty() const { return step + 3 * buried + 4 * std::bit_width(states); }
};

// Cards lying on top of the Aces and twos in the columns: what a player has to dig through first.
int Buried(const solver::Deal& deal) {
    const solver::Layout layout = solver::LayOut(deal);
    int buried = 0;
    for (const auto& column : layout.columns)
        for (std::size_t i = 0; i < column.size(); ++i)
            if (solver::RankOf(column[i]) <= 2) buried += static_cast<int>(column.size() - 1 - i);
    return buried;
}

// Solves the stream in fixed batches and keeps the first `count` wins in stream order, so the
// result does not depend on the number of threads.
std::vector<ProvenDeal> Prove(int draw, std::uint64_t seed, int count, unsigned threads) {
    std::vector<ProvenDeal> proven;
    const std::uint64_t batch = 1024;
    for (std::uint64_t first = 0; static_cast<int>(proven.size()) < count; first += batch) {
        std::vector<solver::SolveResult> results(batch);
        std::atomic<std::uint64_t> next{0};
        auto work = [&]() {
            solver::Solver solver(draw, {kBudget});
            for (std::uint64_t k; (k = next.fetch_add(1)) < batch;)
                results[k] = solver.Solve(solver::RandomDeal(seed, first + k));
        };
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
        for (auto& thread : pool) thread.join();
        for (std::uint64_t k = 0; k < batch && static_cast<int>(proven.size()) < count; ++k) {
            if (results[k].verdict != solver::Verdict::Won) continue;
            const solver::Deal deal = solver::RandomDeal(seed, first + k);
            proven.push_back({first + k, deal, static_cast<int>(results[k].moves.size()), Buried(deal),
                              results[k].states});
        }
        std::fprintf(stderr, "draw %d: %zu proven of %llu tried\n", draw, proven.size(),
                     static_cast<unsigned long long>(first + batch));
    }
    // Easiest first, ties by stream order; the rest then rises gently.
    std::stable_sort(proven.begin(), proven.end(), [](const ProvenDeal& a, const ProvenDeal& b) {
        return a.Difficulty() < b.Difficulty();
    });
    return proven;
}

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "sqlite: %s\n", error ? error : "?");
    sqlite3_free(error);
    return false;
}

bool WriteTable(sqlite3* db, int draw, const std::vector<ProvenDeal>& deals) {
    const std::string table = "Level_" + std::to_string(draw);
    const std::string create = "CREATE TABLE " + table +
                               " (Id INTEGER PRIMARY KEY, Code INTEGER NOT NULL UNIQUE, Cards TEXT NOT NULL, "
                               "Active INTEGER NOT NULL, Step INTEGER NOT NULL)";
    if (!Exec(db, create.c_str())) return false;
    const std::string insert =
        "INSERT INTO " + table + " (Id, Code, Cards, Active, Step) VALUES (?, ?, ?, 1, ?)";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (std::size_t i = 0; i < deals.size() && ok; ++i) {
        const std::string cards = solver::FormatCards(deals[i].deal);
        sqlite3_bind_int(statement, 1, static_cast<int>(i + 1));
        sqlite3_bind_int(statement, 2, kCodeBase + static_cast<int>(deals[i].index));
        sqlite3_bind_text(statement, 3, cards.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 4, deals[i].step);
        ok = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return ok;
}

bool WriteDatabase(const fs::path& path, const std::vector<ProvenDeal>& one,
                   const std::vector<ProvenDeal>& three) {
    const fs::path temporary = path.string() + ".tmp";
    fs::remove(temporary);
    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const bool ok = Exec(db, "PRAGMA journal_mode=OFF") && Exec(db, "PRAGMA page_size=4096") &&
                    Exec(db, "BEGIN") && WriteTable(db, 1, one) && WriteTable(db, 3, three) &&
                    Exec(db, "COMMIT");
    sqlite3_close(db);
    if (!ok) return false;
    fs::rename(temporary, path);
    return true;
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// `lines` lines, cycling through the deals from `first` on.
std::string IdLines(const std::vector<ProvenDeal>& deals, std::size_t first, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += solver::FormatCards(deals[(first + static_cast<std::size_t>(i)) % deals.size()].deal, ';');
        text += '\n';
    }
    return text;
}

// One deal as laid out: the seven columns from bottom to top, then the stock in draw order, piles
// separated by "|", cards as "s-r" with s = 3 - (suit number mod 4), so that s maps back through
// 3 - s to a suit of the same colour parity (diamonds become 0).
std::string RoundLine(const solver::Deal& deal) {
    const solver::Layout layout = solver::LayOut(deal);
    std::string line;
    auto pile = [&](const std::vector<int>& cards) {
        if (!line.empty()) line += '|';
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (i) line += ' ';
            const int suitNumber = solver::SuitOf(cards[i]) + 1;
            line += std::to_string(3 - suitNumber % 4) + "-" + std::to_string(solver::RankOf(cards[i]));
        }
    };
    for (const auto& column : layout.columns) pile(column);
    pile(layout.stock);
    return line;
}

std::string RoundLines(const std::vector<ProvenDeal>& deals, std::size_t first, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += RoundLine(deals[(first + static_cast<std::size_t>(i)) % deals.size()].deal) + "\n";
    return text;
}

bool ParseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--seed") {
            options.seed = std::strtoull(value, &end, 10);
        } else if (arg == "--count") {
            options.count = static_cast<int>(std::strtol(value, &end, 10));
            if (options.count < kEasyCount) return false;
        } else if (arg == "--threads") {
            options.threads = static_cast<unsigned>(std::strtoul(value, &end, 10));
            if (options.threads == 0) return false;
        } else if (arg == "--assets") {
            options.assets = value;
            continue;
        } else {
            return false;
        }
        if (!end || *end != '\0') return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: solitaire-dealgen [--seed S] [--count N] [--threads T] [--assets DIR]\n");
        return 2;
    }
    const auto one = Prove(1, options.seed, options.count, options.threads);
    const auto three = Prove(3, solver::SplitMix64::Mix(options.seed + 3), options.count, options.threads);

    const fs::path level = options.assets / "Level";
    const fs::path streaming = options.assets / "StreamingAssets";
    fs::create_directories(level);
    fs::create_directories(streaming);
    bool ok = WriteDatabase(streaming / "Level.db", one, three);
    // Chapter lists: draw-one deals from the easiest on, draw-three deals for the third chapter;
    // daily lists continue after the easy deals.
    ok = ok && WriteText(level / "level1.txt", IdLines(one, 0, kListLines[0]));
    ok = ok && WriteText(level / "level2.txt", IdLines(one, kEasyCount, kListLines[1]));
    ok = ok && WriteText(level / "level3.txt", IdLines(three, 0, kListLines[2]));
    ok = ok && WriteText(level / "easyOne.txt", IdLines(one, 0, kEasyCount));
    ok = ok && WriteText(level / "DailyLevel.txt", IdLines(one, kEasyCount, kDailyLines));
    ok = ok && WriteText(streaming / "pz", RoundLines(three, kEasyCount, kDailyRounds));
    ok = ok && WriteText(streaming / "ey", RoundLines(three, 0, kSolvableRounds));
    if (!ok) {
        std::fprintf(stderr, "could not write the deal files under %s\n", options.assets.c_str());
        return 1;
    }
    std::printf("wrote %zu draw-one and %zu draw-three deals under %s\n", one.size(), three.size(),
                options.assets.c_str());
    return 0;
}
