// Kills a process that keeps saving preferences, many times at random moments, and checks after
// each kill that the store opens and holds one whole generation no older than the last one the
// writer saw committed.

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "helpers/PrefsGeneration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The writer's stdout, read as lines; remembers the newest generation it reported.
class WriterOutput {
  public:
    explicit WriterOutput(int fd) : fd_(fd) {}
    ~WriterOutput() { close(fd_); }

    // Reads what arrives before `deadline`; answers false at end of stream.
    bool ReadUntil(Clock::time_point deadline) {
        while (ReadSome(deadline)) {
            if (Clock::now() >= deadline) return true;
        }
        return false;
    }
    // Waits for the "ready" line; answers whether it came.
    bool WaitReady(Clock::time_point deadline) {
        while (!ready_ && Clock::now() < deadline && ReadSome(deadline)) {
        }
        return ready_;
    }
    void ReadToEnd() {
        while (ReadSome(Clock::now() + std::chrono::seconds(5))) {
        }
    }
    bool ready() const { return ready_; }
    int lastCommitted() const { return lastCommitted_; }

  private:
    // One chunk, or nothing by the deadline; false at end of stream or on a read error.
    bool ReadSome(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd pfd{fd_, POLLIN, 0};
        const int ready = poll(&pfd, 1, int(std::max<long long>(0, left.count())));
        if (ready == 0) return Clock::now() < deadline;
        if (ready < 0) return false;
        char buffer[4096];
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) return false;
        Take(std::string_view(buffer, size_t(got)));
        return true;
    }
    void Take(std::string_view chunk) {
        partial_ += chunk;
        for (size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1)) {
            const std::string line = partial_.substr(0, end);
            if (line == "ready")
                ready_ = true;
            else
                lastCommitted_ = std::stoi(line);
        }
    }
    int fd_;
    std::string partial_;
    bool ready_ = false;
    int lastCommitted_ = -1;
};

struct Child {
    pid_t pid;
    int output;
};

Child StartWriter(const std::filesystem::path& store) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string program = PREFS_KILL_WRITER;
    const std::string path = store.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    return {pid, fds[0]};
}

}  // namespace

TEST(PrefsDurability, EveryKillLeavesOneWholeCommittedGeneration) {
    testing_support::TempDir dir;
    const auto file = dir / "prefs.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 30);

    int errorLines = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errorLines;
    });
    int previous = 0;
    int kills = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Child child = StartWriter(file);
        ASSERT_GT(child.pid, 0);
        WriterOutput output(child.output);
        ASSERT_TRUE(output.WaitReady(Clock::now() + std::chrono::seconds(10))) << "the writer did not start";
        output.ReadUntil(Clock::now() + std::chrono::milliseconds(delayMs(random)));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        output.ReadToEnd();
        kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

        const engine::PrefsStore store(file);
        const auto generation = testing_support::ReadGeneration(store);
        ASSERT_TRUE(generation.has_value()) << "keys of different generations";
        // Committed generations are never lost; at most the one being saved at the kill is newer.
        EXPECT_GE(*generation, std::max(previous, output.lastCommitted()));
        EXPECT_LE(*generation, std::max(previous, output.lastCommitted()) + 1);
        previous = *generation;
    }
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(kills, 40);
    EXPECT_EQ(errorLines, 0);
    EXPECT_GT(previous, 40) << "the writer hardly wrote anything";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}
