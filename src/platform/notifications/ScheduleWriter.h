#pragma once
// Writes the schedule file on a thread of its own. A write waits for the disk (the file is synced before
// it replaces the old one), which on a busy machine takes milliseconds to tens of them, and the reminder
// planner schedules half a dozen reminders in one frame once the configuration arrives. Only the newest
// text matters: one handed over while a write runs replaces any still waiting, and the writes happen in
// the order the texts were handed over, so the file never goes back to an older schedule. A file has one
// writer in the process, shared by whatever writes it, and reading the file waits for it (FlushFile).

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pz {

class ScheduleWriter {
  public:
    // The writer of `file`, made when nothing holds one.
    [[nodiscard]] static std::shared_ptr<ScheduleWriter> For(const std::filesystem::path& file);
    // Returns once this process's writes of `file` so far are done; at once when there are none.
    static void FlushFile(const std::filesystem::path& file);

    explicit ScheduleWriter(std::filesystem::path file);
    // Writes what is still waiting first: closing the game loses no reminder.
    ~ScheduleWriter();
    ScheduleWriter(const ScheduleWriter&) = delete;
    ScheduleWriter& operator=(const ScheduleWriter&) = delete;

    void Write(std::string text);
    // Returns once every text handed over so far is on disk (or failed).
    void Flush();
    // Why writes failed since the last call, for the main thread to report.
    [[nodiscard]] std::vector<std::string> TakeErrors();

  private:
    void Run();

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::optional<std::string> waiting_;
    std::uint64_t handedOver_ = 0, done_ = 0;  // texts handed over, and how many of them are dealt with
    std::vector<std::string> errors_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace pz
