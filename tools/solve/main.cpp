// solitaire-solve: the Klondike solver from the command line.
//
//   solitaire-solve solve --draw 1|3 [LIMITS] CARDS
//       CARDS: the 52 card ids in deal order, comma-separated (the deal database's Cards form).
//   solitaire-solve classify --draw 1|3 [--deals N] [--seed S] [--first K] [--threads T] [LIMITS]
//   [--list] [--slow STATES]
//       Solves deals K .. K+N-1 of the seeded random stream and prints the shares won / lost /
//       unknown with 95% intervals and the time per deal; --slow lists the wins that took at
//       least STATES positions.
//   LIMITS: [--budget STATES] [--seconds S | --cpu-seconds S] [--restart STATES] [--table-mb MB]
//   [--no-reductions] [--no-lost-cuts]
//       --restart 0 searches in one move order only; --no-lost-cuts leaves Lost to exhausted searches;
//       --cpu-seconds limits each search's own CPU time, for figures from a busy machine.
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

// Command line settings with their defaults. The search limits start from the solver's own
// SolveLimits, so a changed default there carries over to this tool.
struct Options {
    std::string command;
    int draw = 3;
    std::uint64_t budget = solver::SolveLimits{}.maxStates;
    std::uint64_t deals = 1000;
    std::uint64_t seed = 1;
    std::uint64_t first = 0;
    // hardware_concurrency may return 0 when the count is unknown; without the lower bound no
    // worker would start and the deals would all stay Unknown.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::string cards;
    bool quiet = false;
    bool list = false;
    bool reductions = true;
    bool lostCuts = true;
    double seconds = 0;
    bool cpuSeconds = false;
    std::uint64_t restart = solver::SolveLimits{}.restartAfter;
    // Kept in units of 2^20 bytes and shifted back in Limits(); a default that is not a whole
    // number of them is rounded down.
    std::uint64_t tableMb = solver::SolveLimits{}.maxTableBytes >> 20;
    std::uint64_t slow = 0;

    solver::SolveLimits Limits() const {
        solver::SolveLimits limits;
        limits.maxStates = budget;
        limits.reductions = reductions;
        limits.lostCuts = lostCuts;
        // The parser accepts only values above zero, so a zero duration reaches the solver only
        // when neither time option was given.
        limits.maxTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
        limits.cpuTime = cpuSeconds;
        limits.restartAfter = restart;
        limits.maxTableBytes = static_cast<std::size_t>(tableMb) << 20;
        return limits;
    }
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: solitaire-solve solve --draw 1|3 [LIMITS] CARDS\n"
        "       solitaire-solve classify --draw 1|3 [--deals N] [--seed S] [--first K] [--threads T] "
        "[LIMITS] [--list] [--slow STATES]\n"
        "LIMITS: [--budget STATES] [--seconds S | --cpu-seconds S] [--restart STATES] [--table-mb MB] "
        "[--no-reductions] [--no-lost-cuts]\n");
    return 2;
}

// Succeeds only if the whole text was consumed: "12x" stops at the x, and an empty text leaves end
// at its start. The value is overwritten even on failure.
bool ParseNumber(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end && *end == '\0' && end != text;
}

// Fills options from left to right, so a repeated option takes its last value. On false the
// options may be half filled and must not be used. The command word is stored unchecked; main
// decides whether it is known.
bool Parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::uint64_t value = 0;
        // Steps i onto the option's value, so the loop resumes at the following option: for
        // "--draw 3" at index 2 it reads index 3 and goes on at 4. The bounds test comes first, so
        // a missing value fails without reading past argv.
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
        } else if (arg == "--seconds" || arg == "--cpu-seconds") {
            // Both spellings share one value and one flag, so if both are given the later one
            // decides the limit as well as the clock.
            if (i + 1 >= argc) return false;
            options.cpuSeconds = arg == "--cpu-seconds";
            char* end = nullptr;
            options.seconds = std::strtod(argv[++i], &end);
            // Written as a negated comparison so that "nan", which strtod accepts, is refused too.
            // An empty value parses as 0 and fails here as well.
            if (!end || *end != '\0' || !(options.seconds > 0)) return false;
        } else if (arg == "--restart") {
            if (!number()) return false;
            options.restart = value;
        } else if (arg == "--table-mb") {
            // The upper bound of 65536 becomes 2^36 bytes after the shift in Limits().
            if (!number() || value == 0 || value > 65536) return false;
            options.tableMb = value;
        } else if (arg == "--slow") {
            if (!number()) return false;
            options.slow = value;
        } else if (arg == "--no-reductions") {
            options.reductions = false;
        } else if (arg == "--no-lost-cuts") {
            options.lostCuts = false;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (!arg.empty() && arg[0] != '-' && options.cards.empty()) {
            // The first bare word is taken as the card list, whatever the command; a second one
            // ends in the error branch because cards is already set.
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

// Returns 2 for a malformed card list and 0 for every verdict, so a calling script has to read the
// verdict line to tell a win from a loss.
int SolveOne(const Options& options) {
    auto deal = solver::ParseCards(options.cards);
    if (!deal) {
        std::fprintf(stderr, "not a deal: expected 52 distinct card ids 0..51 separated by commas\n");
        return 2;
    }
    solver::Solver solver(options.draw, options.Limits());
    // The clock starts after the solver is built, so the printed time covers the search alone.
    const auto start = std::chrono::steady_clock::now();
    const solver::SolveResult result = solver.Solve(*deal);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    std::printf("verdict %s\nstates %llu\nattempts %d\ntable %.1f MB\ntime %.3f ms\n",
                solver::VerdictName(result.verdict), static_cast<unsigned long long>(result.states),
                result.attempts, static_cast<double>(solver.TableBytes()) / (1 << 20), seconds * 1e3);
    if (result.verdict == solver::Verdict::Won) {
        std::printf("moves %zu\n", result.moves.size());
        for (const auto& move : result.moves) std::printf("%s\n", solver::ToString(move).c_str());
    }
    return 0;
}

const char* StopName(solver::Stop stop) {
    switch (stop) {
        case solver::Stop::States:
            return "state budget";
        case solver::Stop::Time:
            return "time";
        case solver::Stop::Memory:
            return "table full";
        case solver::Stop::Cancelled:
            return "cancelled";
        case solver::Stop::None:
            break;
    }
    // Reached for Stop::None: an Unknown verdict for which the solver reported no limit is shown
    // with this word.
    return "rejected";
}

// Wilson score interval: well behaved for shares near 0 or 1 as well.
void PrintShare(const char* name, std::uint64_t count, std::uint64_t total) {
    const double n = static_cast<double>(total);
    const double p = n > 0 ? static_cast<double>(count) / n : 0.0;
    // The two-sided 95% point of the normal distribution, leaving 2.5% on each side.
    const double z = 1.959963984540054;
    // The centre is pulled from p towards one half, and the width stays above zero even at p = 0.
    // With 0 of 1000, centre and half width are both about 0.191%, giving 0% to 0.383%, where the
    // simple normal interval would shrink to a single point.
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    std::printf("%-8s %8llu  %8.3f%%   95%% CI [%.3f%%, %.3f%%]\n", name,
                static_cast<unsigned long long>(count), 100 * p, 100 * (centre - half),
                100 * (centre + half));
}

// Runs in two phases: workers solve the deals and fill one outcome per deal, then, after all are
// joined, this thread alone tallies and prints. Lines therefore come out in stream order, no
// matter which deal finished first.
int Classify(const Options& options) {
    struct Outcome {
        solver::Verdict verdict = solver::Verdict::Unknown;
        solver::Stop stop = solver::Stop::None;
        std::uint64_t states = 0;
        double seconds = 0;
    };
    // Sized before the workers start and not resized later, since they write to its elements by
    // index.
    std::vector<Outcome> outcomes(options.deals);
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::size_t> tableBytes{0};
    const auto start = std::chrono::steady_clock::now();
    auto work = [&]() {
        // One solver per worker, reused for its deals, so searches on different threads share no
        // solver object.
        solver::Solver solver(options.draw, options.Limits());
        std::size_t bytes = 0;
        // Each fetch_add hands out a different k, so no two workers write the same outcome and no
        // lock is needed. Faster workers simply take more deals. A worker stops at its first index
        // past the end.
        for (std::uint64_t k; (k = next.fetch_add(1)) < options.deals;) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto result = solver.Solve(solver::RandomDeal(options.seed, options.first + k));
            outcomes[k] = {result.verdict, result.stop, result.states,
                           Seconds(std::chrono::steady_clock::now() - t0)};
            bytes = std::max(bytes, solver.TableBytes());
        }
        // Raises the shared maximum to this worker's figure. A failed exchange reloads seen, so
        // the loop ends once the stored value is at least as large: with 300 already stored, a
        // worker holding 200 leaves it alone.
        for (std::size_t seen = tableBytes.load();
             seen < bytes && !tableBytes.compare_exchange_weak(seen, bytes);) {
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < options.threads; ++t) pool.emplace_back(work);
    for (auto& thread : pool) thread.join();
    const double wall = Seconds(std::chrono::steady_clock::now() - start);

    // Indexed by the numeric value of Verdict, which must run won, lost, unknown from 0 to match
    // the names array and the uses of count[2] below.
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
        // At most one line per deal: --list replaces the other two kinds, --quiet hides only the
        // unknown ones, and a --slow of 0 turns the slow wins off.
        if (options.list)
            std::printf("deal %llu %s %llu %.3f ms\n", static_cast<unsigned long long>(options.first + k),
                        solver::VerdictName(o.verdict), static_cast<unsigned long long>(o.states),
                        1e3 * o.seconds);
        else if (!options.quiet && o.verdict == solver::Verdict::Unknown)
            std::printf("unknown: deal %llu (%s)\n", static_cast<unsigned long long>(options.first + k),
                        StopName(o.stop));
        else if (options.slow && o.verdict == solver::Verdict::Won && o.states >= options.slow)
            std::printf("slow win: deal %llu, %llu states\n",
                        static_cast<unsigned long long>(options.first + k),
                        static_cast<unsigned long long>(o.states));
    }
    std::printf(
        "draw %d, deals %llu (seed %llu, first %llu), budget %llu states, %.1f s%s, restart after %llu, "
        "table cap %llu MB, %u threads\n",
        options.draw, static_cast<unsigned long long>(options.deals),
        static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.first),
        static_cast<unsigned long long>(options.budget), options.seconds, options.cpuSeconds ? " of CPU" : "",
        static_cast<unsigned long long>(options.restart), static_cast<unsigned long long>(options.tableMb),
        options.threads);
    const char* names[3] = {"won", "lost", "unknown"};
    for (int v = 0; v < 3; ++v) PrintShare(names[v], count[v], options.deals);
    // The winnable share lies between "unknown counted as lost" and "unknown counted as won".
    if (count[2]) PrintShare("won+unk", count[0] + count[2], options.deals);
    double total = 0;
    for (int v = 0; v < 3; ++v) {
        total += time[v];
        // Skipping empty groups avoids dividing by zero and indexing an empty vector. The group's
        // time has already been added to the total.
        if (!count[v]) continue;
        std::vector<double> times;
        for (const auto& o : outcomes)
            if (static_cast<int>(o.verdict) == v) times.push_back(o.seconds);
        std::sort(times.begin(), times.end());
        // Percentiles are plain picks from the sorted times, without interpolation. For 1000 deals
        // the median is index 500, the 90% value index 900 and the 99% value index 990; rounding
        // down keeps the index inside the vector.
        std::printf(
            "time per %-7s deal: mean %.3f ms, median %.3f ms, 90%% %.3f ms, 99%% %.3f ms, max %.3f ms\n",
            names[v], 1e3 * time[v] / count[v], 1e3 * times[times.size() / 2],
            1e3 * times[times.size() * 9 / 10], 1e3 * times[times.size() * 99 / 100], 1e3 * maxTime[v]);
    }
    if (options.deals) {
        std::vector<double> times;
        for (const auto& o : outcomes) times.push_back(o.seconds);
        std::sort(times.begin(), times.end());
        std::printf("time per deal: median %.3f ms, 99%% %.3f ms\n", 1e3 * times[times.size() / 2],
                    1e3 * times[times.size() * 99 / 100]);
    }
    // One slot for each Stop value; None and Cancelled are counted but not printed.
    std::uint64_t stops[5] = {};
    for (const auto& o : outcomes) ++stops[static_cast<int>(o.stop)];
    std::printf("unknown by limit: states %llu, time %llu, table %llu; largest table %.1f MB\n",
                static_cast<unsigned long long>(stops[static_cast<int>(solver::Stop::States)]),
                static_cast<unsigned long long>(stops[static_cast<int>(solver::Stop::Time)]),
                static_cast<unsigned long long>(stops[static_cast<int>(solver::Stop::Memory)]),
                static_cast<double>(tableBytes.load()) / (1 << 20));
    // The mean adds up each deal's own elapsed time, so it does not shrink with more threads,
    // while the wall time does. If 1000 deals take 10 ms each on 4 evenly loaded threads, the mean
    // is 10 ms and the wall time about 2.5 s.
    std::printf("time per deal: mean %.3f ms (one thread), wall %.2f s, states per deal %.0f\n",
                options.deals ? 1e3 * total / options.deals : 0.0, wall,
                options.deals ? static_cast<double>(states) / options.deals : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    // A solve without cards falls through to the usage text and exit status 2, as does an unknown
    // command.
    if (options.command == "solve" && !options.cards.empty()) return SolveOne(options);
    if (options.command == "classify") return Classify(options);
    return Usage();
}
