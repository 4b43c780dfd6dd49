#pragma once
// The desktop home of the analytics services' events: each provider's events are appended as JSON
// lines (id, time, provider, event, params) to <data-dir>/analytics/<provider>.jsonl, and posted to
// a collector when one is named (--analytics-url, or "analyticsUrl" in the library's settings).
//
// The main thread only queues a record; one writer thread, woken by the first record of a batch,
// gives the rest of the burst 20 ms to follow, then turns the records into lines and appends them.
// With nothing to write it sleeps until there is.
// A folder that cannot be written (or a full disk) drops the events with one log line a minute; so
// does a queue the writer cannot keep up with.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticsRecord.h"
#include "analytics/AnalyticsUploader.h"

namespace engine {
class App;
}

namespace pz {

class AnalyticsJournal {
  public:
    struct Options {
        std::filesystem::path dir;  // empty: events are dropped (an app without a data folder)
        std::string collectorUrl;   // empty: nothing is posted
        AnalyticsUploader::Options upload;
        std::size_t maxPending = 10000;  // records waiting for the writer
        std::chrono::milliseconds batchWindow{20};  // from a batch's first record to its append
        // Told by the writer before each of its waits, with the journal's lock held: whether the wait
        // has a deadline, and how many records are queued (tests watch the writer sleep).
        std::function<void(bool timed, std::size_t queued)> onWait;
    };

    // The app's journal: its data folder, its collector address.
    explicit AnalyticsJournal(engine::App& app);
    explicit AnalyticsJournal(Options options);
    // Writes what is queued, then stops the writer and the uploader.
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Main thread: queues the record; never waits for the disk.
    void Append(AnalyticsRecord record);
    // Waits until everything appended so far has been written (or dropped).
    void Flush();

    [[nodiscard]] const std::filesystem::path& dir() const { return options_.dir; }
    [[nodiscard]] std::filesystem::path FileOf(const std::string& provider) const;
    [[nodiscard]] std::uint64_t dropped() const;

  private:
    struct OpenFile {
        int fd = -1;
    };

    void Run();
    void Waiting(bool timed) const;
    void Write(std::vector<AnalyticsRecord>& batch);
    bool AppendLines(const std::string& provider, const std::string& text);
    int Open(const std::string& provider);
    void Complain(const std::string& what);
    std::string NextId();

    Options options_;
    std::string launchId_;
    std::uint64_t sequence_ = 0;
    std::map<std::string, OpenFile> files_;
    std::int64_t lastComplaintMs_ = -1;
    std::uint64_t suppressed_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<AnalyticsRecord> pending_;
    std::uint64_t appended_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t dropped_ = 0;
    bool stop_ = false;
    bool flushWanted_ = false;
    std::thread thread_;
    std::unique_ptr<AnalyticsUploader> uploader_;
};

}  // namespace pz
