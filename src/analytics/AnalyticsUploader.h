#pragma once
// Posts the journal's files to a collector in batches, on its own thread. What has been delivered is
// kept per file as a byte offset beside it ("<provider>.jsonl.sent"), moved only after the collector
// answered 2xx, so a kill or a closed app leaves the rest for the next launch. A batch cut short by a
// kill is sent again; the collector tells the repeat by the events' ids.
//
// Bodies are the file's lines as they stand (JSON lines), gzip-compressed. A failed post (no answer,
// a time-out, 5xx, 408, 429) waits before the next one, twice as long each time up to a cap; 413 halves
// the batch, and a single event the collector still refuses is dropped; any other 4xx drops the batch.
// The backlog of each file is bounded in events and bytes: past that the oldest events are dropped.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace pz {

class AnalyticsUploader {
  public:
    struct Options {
        std::string url;
        std::size_t batchLines = 200;
        std::size_t batchBytes = 256 * 1024;
        std::size_t maxQueueLines = 20000;
        std::size_t maxQueueBytes = 8 * 1024 * 1024;
        long connectTimeoutMs = 5000;
        long timeoutMs = 15000;
        double backoffInitialSeconds = 1;
        double backoffMaxSeconds = 300;
        double idleSeconds = 5;  // how often an idle uploader looks at the files without being woken
    };
    enum class Outcome { Idle, Sent, Retry, Split, Dropped };
    struct Result {
        Outcome outcome = Outcome::Idle;
        long status = 0;  // the HTTP status, 0 without an answer
        std::size_t lines = 0;
    };

    AnalyticsUploader(std::filesystem::path dir, Options options);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Start();
    void Stop();
    // New lines were written.
    void Wake();

    // One post: the next batch of the first file with undelivered lines (the thread's step; tests
    // call it directly).
    Result PostOneBatch();
    // The wait before the next post after the failures so far (0 after a success).
    [[nodiscard]] double BackoffSeconds() const;
    [[nodiscard]] std::size_t batchLimit() const { return batchLimit_; }

    [[nodiscard]] static std::filesystem::path CursorOf(const std::filesystem::path& file);
    [[nodiscard]] static std::uint64_t ReadCursor(const std::filesystem::path& file);

  private:
    struct Batch {
        std::filesystem::path file;
        std::uint64_t begin = 0, end = 0;
        std::string body;
        std::size_t lines = 0;
    };

    void Run();
    bool NextBatch(Batch& batch);
    std::uint64_t CursorFor(const std::filesystem::path& file);
    void Advance(const std::filesystem::path& file, std::uint64_t offset);
    void BoundBacklog(const std::filesystem::path& file);
    long Post(const std::string& body);

    std::filesystem::path dir_;
    Options options_;
    std::size_t batchLimit_;
    int failures_ = 0;
    std::map<std::filesystem::path, std::uint64_t> cursors_;
    std::map<std::filesystem::path, bool> bounded_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> aborting_{false};  // read by a post in flight, so closing never waits on it
    bool woken_ = false;
    std::thread thread_;
};

}  // namespace pz
