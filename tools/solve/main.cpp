// solitaire-solve: the Klondike solver from the command line.
//
//   solitaire-solve solve --draw 1|3 [--budget STATES] CARDS
//       CARDS: the 52 card ids in deal order, comma-separated (the deal database's Cards form).
//   solitaire-solve classify --draw 1|3 [--deals N] [--seed S] [--first K] [--threads T] [--budget STATES]
//   [--list]
//       Solves deals K .. K+N-1 of the seeded random stream and prints the shares won / lost /
//       unknown with 95% intervals and the time per deal.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "solver/Deal.h"
#include "solver/Solver.h"

namespace {

struct Options {
    std::string command;
    int draw = 3;
    std::uint64_t budget = solver::SolveLimits{}.maxStates;
    std::uint64_t deals = 1000;
    std::uint64_t seed = 1;
    std::uint64_t first = 0;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::string cards;
    bool quiet = false;
    bool list = false;
    bool reductions = true;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: solitaire-solve solve --draw 1|3 [--budget STATES] CARDS\n"
        "       solitaire-solve classify --draw 1|3 [--deals N] [--seed S] [--first K] [--threads T] "
        "[--budget STATES]\n");
    return 2;
}

bool ParseNumber(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end && *end == '\0' && end != text;
}

bool Parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::uint64_t value = 0;
        auto number = [&]() { return i + 1 < argc && ParseNumber(argv[++i], value); };
        if (arg == "--draw") {
            if (!number() || (value != 1 && value != 3)) return false;
            options.draw = static_cast<int>(value);
        } else if (arg == "--budget") {
            if (!number() || value == 0) return false;
            options.budget = value;
        } else if (arg == "--deals") {
            if (!number()) return false;
            options.deals = value;
        } else if (arg == "--seed") {
            if (!number()) return false;
            options.seed = value;
        } else if (arg == "--first") {
            if (!number()) return false;
            options.first = value;
        } else if (arg == "--threads") {
            if (!number() || value == 0) return false;
            options.threads = static_cast<unsigned>(value);
        } else if (arg == "--no-reductions") {
            options.reductions = false;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] != '-' && options.cards.empty()) {
            options.cards = arg;
        } else {
            return false;
        }
    }
    return true;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

int SolveOne(const Options& options) {
    auto deal = solver::ParseCards(options.cards);
    if (!deal) {
        std::fprintf(stderr, "not a deal: expected 52 distinct card ids 0..51 separated by commas\n");
        return 2;
    }
    solver::Solver solver(options.draw, {options.budget, options.reductions});
    const auto start = std::chrono::steady_clock::now();
    const solver::SolveResult result = solver.Solve(*deal);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    std::printf("verdict %s\nstates %llu\ntime %.3f ms\n", solver::VerdictName(result.verdict),
                static_cast<unsigned long long>(result.states), seconds * 1e3);
    if (result.verdict == solver::Verdict::Won) {
        std::printf("moves %zu\n", result.moves.size());
        for (const auto& move : result.moves) std::printf("%s\n", solver::ToString(move).c_str());
    }
    return 0;
}

// Wilson score interval: well behaved for shares near 0 or 1 as well.
void PrintShare(const char* name, std::uint64_t count, std::uint64_t total) {
    const double n = static_cast<double>(total);
    const double p = n > 0 ? static_cast<double>(count) / n : 0.0;
    const double z = 1.959963984540054;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    std::printf("%-8s %8llu  %8.3f%%   95%% CI [%.3f%%, %.3f%%]\n", name,
                static_cast<unsigned long long>(count), 100 * p, 100 * (centre - half),
                100 * (centre + half));
}

int Classify(const Options& options) {
    struct Outcome {
        solver::Verdict verdict = solver::Verdict::Unknown;
        std::uint64_t states = 0;
        double seconds = 0;
    };
    std::vector<Outcome> outcomes(options.deals);
    std::atomic<std::uint64_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    auto work = [&]() {
        solver::Solver solver(options.draw, {options.budget, options.reductions});
        for (std::uint64_t k; (k = next.fetch_add(1)) < options.deals;) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto result = solver.Solve(solver::RandomDeal(options.seed, options.first + k));
            outcomes[k] = {result.verdict, result.states, Seconds(std::chrono::steady_clock::now() - t0)};
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < options.threads; ++t) pool.emplace_back(work);
    for (auto& thread : pool) thread.join();
    const double wall = Seconds(std::chrono::steady_clock::now() - start);

    std::uint64_t count[3] = {};
    double time[3] = {};
    double maxTime[3] = {};
    std::uint64_t states = 0;
    for (std::uint64_t k = 0; k < options.deals; ++k) {
        const auto& o = outcomes[k];
        const int v = static_cast<int>(o.verdict);
        ++count[v];
        time[v] += o.seconds;
        maxTime[v] = std::max(maxTime[v], o.seconds);
        states += o.states;
        if (options.list)
            std::printf("deal %llu %s %llu\n", static_cast<unsigned long long>(options.first + k),
                        solver::VerdictName(o.verdict), static_cast<unsigned long long>(o.states));
        else if (!options.quiet && o.verdict == solver::Verdict::Unknown)
            std::printf("unknown: deal %llu\n", static_cast<unsigned long long>(options.first + k));
    }
    std::printf("draw %d, deals %llu (seed %llu, first %llu), budget %llu states, %u threads\n", options.draw,
                static_cast<unsigned long long>(options.deals), static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.first),
                static_cast<unsigned long long>(options.budget), options.threads);
    const char* names[3] = {"won", "lost", "unknown"};
    for (int v = 0; v < 3; ++v) PrintShare(names[v], count[v], options.deals);
    // The winnable share lies between "unknown counted as lost" and "unknown counted as won".
    if (count[2]) PrintShare("won+unk", count[0] + count[2], options.deals);
    double total = 0;
    for (int v = 0; v < 3; ++v) {
        total += time[v];
        if (!count[v]) continue;
        std::vector<double> times;
        for (const auto& o : outcomes)
            if (static_cast<int>(o.verdict) == v) times.push_back(o.seconds);
        std::sort(times.begin(), times.end());
        std::printf("time per %-7s deal: mean %.3f ms, median %.3f ms, 90%% %.3f ms, max %.3f ms\n", names[v],
                    1e3 * time[v] / count[v], 1e3 * times[times.size() / 2],
                    1e3 * times[times.size() * 9 / 10], 1e3 * maxTime[v]);
    }
    std::printf("time per deal: mean %.3f ms (one thread), wall %.2f s, states per deal %.0f\n",
                options.deals ? 1e3 * total / options.deals : 0.0, wall,
                options.deals ? static_cast<double>(states) / options.deals : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    if (options.command == "solve" && !options.cards.empty()) return SolveOne(options);
    if (options.command == "classify") return Classify(options);
    return Usage();
}
