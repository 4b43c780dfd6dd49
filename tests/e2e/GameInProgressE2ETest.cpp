// The game in progress end to end: what a closed or killed game leaves for the next launch.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

extern char** environ;

namespace e2e {
namespace {

constexpr const char* kLoaded = "wait 2.5";   // loading plus the first deal
constexpr const char* kResumed = "wait 0.5";  // loading plus the restore
constexpr const char* kUndo = "click UIControl/Canvas/UIGame/BottomBar/BtnUndo";

std::vector<std::vector<int>> PileIds(const nlohmann::json& dump) {
    std::vector<std::vector<int>> piles;
    for (const auto& pile : dump["piles"]) {
        std::vector<int> ids;
        for (const auto& card : pile["cards"]) ids.push_back(card["id"]);
        piles.push_back(ids);
    }
    return piles;
}

// Every card on the table exactly once.
bool WholeTable(const nlohmann::json& dump) {
    std::set<int> seen;
    std::size_t count = 0;
    for (const auto& pile : PileIds(dump))
        for (int id : pile) {
            seen.insert(id);
            ++count;
        }
    return count == 52 && seen.size() == 52 && *seen.begin() == 0 && *seen.rbegin() == 51;
}

TEST(GameInProgressE2E, AHeadlessRunClosesLikeTheWindowAndTheNextLaunchResumes) {
    struct Case {
        const char* what;
        std::vector<std::string> ending;
    };
    const Case cases[] = {
        {"the end of the script", {}},
        {"quit", {"quit", "tap-pile 14", "wait 0.5"}},  // nothing after quit runs
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        SolitaireSession session{GameBinary(), dir.path() / "data"};
        // The clock runs on after the last move; only the close can have written its time.
        std::vector<std::string> lines = {kLoaded, "tap-pile 14", "wait 4", "dump left"};
        lines.insert(lines.end(), c.ending.begin(), c.ending.end());
        ASSERT_EQ(session.Run(lines), 0) << c.what;
        ASSERT_EQ(session.Run({"wait 1", "dump resumed"}), 0) << c.what;
        const auto left = session.Dump("left"), resumed = session.Dump("resumed");
        EXPECT_EQ(resumed["state"], 2) << c.what;
        EXPECT_EQ(resumed["step"], 1) << c.what;
        EXPECT_EQ(PileIds(resumed), PileIds(left)) << c.what;
        EXPECT_GE(left["time"].get<int>(), 4) << c.what;
        EXPECT_EQ(resumed["time"], left["time"]) << c.what;
    }
}

// ---- killed in the middle of a game

// The game on a script, started without a shell, its output dropped.
class GameProcess {
  public:
    GameProcess(const std::filesystem::path& dataDir, const std::filesystem::path& script) {
        const std::string binary = GameBinary().string();
        std::vector<std::string> args = {binary,     "--headless",          "--seed",     "7",
                                         "--now",    "2026-03-02T10:00:00", "--data-dir", dataDir.string(),
                                         "--script", script.string()};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() { Kill(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // True when the process was still running and died of the kill.
    bool Kill() {
        if (!Running()) return false;
        kill(pid_, SIGKILL);
        return Reap(0) && signal_ == SIGKILL;
    }
    // The exit status, -1 when a signal ended it.
    int Wait() {
        Reap(0);
        return signal_ ? -1 : status_;
    }
    bool Running() { return pid_ > 0 && !Reap(WNOHANG); }

  private:
    // True once the process is gone and its end recorded.
    bool Reap(int options) {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, options) != pid_) return false;
        pid_ = -1;
        signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    }
    int signal_ = 0, status_ = -1;
    pid_t pid_ = -1;
};

std::optional<nlohmann::json> ReadDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    auto dump = nlohmann::json::parse(in, nullptr, false);
    if (dump.is_discarded() || !dump.contains("piles")) return std::nullopt;
    return dump;
}

// One launch of a chain: dumps the table it resumed, then plays moves, each dumped once it has
// finished. The moves are taps on piles and the undo button, so they are legal on any table.
struct Round {
    enum class Kind { Deal, Play, Check };
    static constexpr int kMoves = 16;
    std::filesystem::path folder;

    [[nodiscard]] std::filesystem::path Resumed() const { return folder / "resumed.json"; }
    [[nodiscard]] std::filesystem::path Move(int k) const {
        return folder / ("move" + std::to_string(k) + ".json");
    }

    [[nodiscard]] std::filesystem::path WriteScript(Kind kind) const {
        std::filesystem::create_directories(folder);
        const auto script = folder / "script.txt";
        std::ofstream out(script);
        out << (kind == Kind::Deal ? kLoaded : kResumed) << "\ndump " << Resumed().string() << '\n';
        if (kind == Kind::Check) return script;
        for (int k = 1; k <= kMoves; ++k) {
            if (k % 8 == 0)
                out << kUndo << '\n';
            else if (k % 2 == 1)
                out << "tap-pile 14\n";
            else
                out << "tap-pile " << (k % 4 == 0 ? 11 : (k / 2) % 7) << '\n';
            out << "wait 0.4\ndump " << Move(k).string() << '\n';
        }
        // A launch to be killed outlives its moves, so a late kill still finds it running.
        if (kind == Kind::Play) out << "wait 60\n";
        return script;
    }

    // The last table this launch dumped whole: after its last finished move, or as it resumed.
    [[nodiscard]] std::optional<nlohmann::json> LastDump() const {
        for (int k = kMoves; k >= 1; --k)
            if (auto dump = ReadDump(Move(k))) return dump;
        return ReadDump(Resumed());
    }
};

// Waits until the launch has written the dump; none when it ended first.
std::optional<nlohmann::json> WaitForDump(GameProcess& game, const std::filesystem::path& file) {
    std::optional<nlohmann::json> dump;
    while (!(dump = ReadDump(file)) && game.Running())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return dump ? dump : ReadDump(file);
}

// The resumed table is a whole table in play, the one the launch before last showed or one move on
// from it: at most the move under way when it died was lost.
std::optional<std::string> ResumeFault(const nlohmann::json& resumed, const nlohmann::json& last) {
    const int lastStep = last["step"], step = resumed["step"];
    if (resumed["state"] != 2 || !WholeTable(resumed)) return "no whole table in play was resumed";
    if (step != lastStep && step != lastStep + 1)
        return "resumed at move " + std::to_string(step) + ", the last seen was " + std::to_string(lastStep);
    if (step == lastStep && PileIds(resumed) != PileIds(last))
        return "resumed another table at move " + std::to_string(step);
    return std::nullopt;
}

// A chain of launches on one data folder: the first deals and plays its moves to the end; each next
// one is killed at a random moment of its moves (after a random number of them, a random part of the
// way into the next), and the launch after it checks what it resumed.
void KillChain(const std::filesystem::path& folder, unsigned seed, int kills,
               std::vector<std::string>& faults, int& killed) {
    const auto dataDir = folder / "data";
    const Round dealt{folder / "round0"};
    GameProcess dealer(dataDir, dealt.WriteScript(Round::Kind::Deal));
    if (!WaitForDump(dealer, dealt.Resumed())) return faults.push_back("the first launch showed no table");
    // The real time of one move, measured by the kills' moments; the moments follow the script's
    // progress, so a busy machine only slows them down with it.
    const auto movesStart = std::chrono::steady_clock::now();
    if (dealer.Wait() != 0) return faults.push_back("the first launch failed");
    const auto moveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - movesStart) /
        Round::kMoves;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> movesDone(0, Round::kMoves - 1);
    std::uniform_int_distribution<long> partOfNext(0, moveTime.count());

    std::optional<nlohmann::json> last = dealt.LastDump();
    for (int round = 1; round <= kills + 1 && last; ++round) {
        const bool kill = round <= kills;
        const Round now{folder / ("round" + std::to_string(round))};
        GameProcess game(dataDir, now.WriteScript(kill ? Round::Kind::Play : Round::Kind::Check));
        const auto resumed = WaitForDump(game, now.Resumed());
        const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round) + ": ";
        if (!resumed) return faults.push_back(where + "the launch showed no table");
        if (const auto fault = ResumeFault(*resumed, *last)) faults.push_back(where + *fault);
        if (kill) {
            const int done = movesDone(random);
            if (done > 0) WaitForDump(game, now.Move(done));
            std::this_thread::sleep_for(std::chrono::microseconds(partOfNext(random)));
            if (game.Kill())
                ++killed;
            else
                faults.push_back(where + "the launch ended before the kill, status " +
                                 std::to_string(game.Wait()));
        } else if (game.Wait() != 0) {
            faults.push_back(where + "the last launch failed");
        }
        last = now.LastDump();
    }
}

TEST(GameInProgressE2E, KilledAtRandomMomentsTheGameResumesAtMostOneMoveBehind) {
    constexpr int kChains = 5, kKillsPerChain = 10;
    testing_support::TempDir dir;
    std::vector<std::vector<std::string>> faults(kChains);
    std::vector<int> killed(kChains, 0);
    std::vector<std::thread> chains;
    for (int c = 0; c < kChains; ++c)
        chains.emplace_back([&, c] {
            KillChain(dir.path() / ("chain" + std::to_string(c)), 20261224u + unsigned(c), kKillsPerChain,
                      faults[std::size_t(c)], killed[std::size_t(c)]);
        });
    for (auto& chain : chains) chain.join();
    int kills = 0;
    for (int c = 0; c < kChains; ++c) {
        kills += killed[std::size_t(c)];
        for (const auto& fault : faults[std::size_t(c)]) ADD_FAILURE() << fault;
    }
    EXPECT_EQ(kills, kChains * kKillsPerChain);
}

}  // namespace
}  // namespace e2e
