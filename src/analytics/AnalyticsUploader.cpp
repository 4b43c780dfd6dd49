/*
 * Runs a loop that reads whole JSON lines from the `.jsonl` files in a directory, gzips them and
 * posts them over HTTP. `Run` repeats `PostOneBatch`, which takes a slice from `NextBatch`, sends
 * it with `Post` and turns the status into a new cursor, a smaller batch or a wait. The cursor
 * moves only through `Advance`, so a batch that is to be tried again is simply read again from the
 * same offset. `mutex_` guards just the stop and wake flags; cursors, failure count and batch
 * limit belong to whichever thread calls `PostOneBatch`.
 */
#include "analytics/AnalyticsUploader.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/net/UrlPolicy.h"

namespace pz {
namespace {

constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;

// Compresses in a single `deflate` call, which needs room for the whole result: `deflateBound`
// gives the worst case and 32 bytes are spare. Anything but `Z_STREAM_END` yields an empty string,
// which `Post` reports as status 0, so the batch is retried and not lost.
std::string Gzip(const std::string& text) {
    z_stream stream{};
    // 15 + 16: a gzip wrapper rather than zlib's own.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&stream, uLong(text.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// Returns fewer bytes than asked when the file ends early, and nothing when it cannot be opened,
// so callers go by the size of the text they get.
std::string ReadRange(const std::filesystem::path& file, std::uint64_t from, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(std::streamoff(from));
    std::string text(bytes, '\0');
    in.read(text.data(), std::streamsize(bytes));
    text.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

std::uint64_t SizeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

// Status 0 means no HTTP answer at all: no connection, a time-out, an aborted transfer or an empty
// body.
bool Retryable(long status) {
    return status == 0 || status == 408 || status == 429 || status >= 500;
}

// libcurl's global set-up must run once per process before any handle is used, however many
// uploaders are built.
void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// `batchLimit_` reads `options_`, not the moved-from parameter, and relies on `options_` being
// declared before it.
AnalyticsUploader::AnalyticsUploader(std::filesystem::path dir, Options options)
    : dir_(std::move(dir)), options_(std::move(options)), batchLimit_(options_.batchLines) {
    EnsureCurl();
}

AnalyticsUploader::~AnalyticsUploader() {
    Stop();
}

// A refused address leaves no thread running, and `Stop` copes with that. The `joinable` test
// makes a second call harmless, since assigning over a running thread would terminate the program.
void AnalyticsUploader::Start() {
    std::string why;
    if (!engine::UrlPolicy::Allowed(options_.url, why)) {
        engine::Log::Warning("analytics: the collector address is refused, nothing is posted: " + why);
        return;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

// `stop_` is set under the mutex so the worker cannot miss it between testing its condition and
// going to sleep. `aborting_` is what ends a transfer already in flight: the progress callback in
// `Post` sees it, the status comes back as 0 and the cursor stays put. Joining comes last, so no
// member is destroyed while the worker still uses it.
void AnalyticsUploader::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    aborting_ = true;
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AnalyticsUploader::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

// With the defaults the waits are 1, 2, 4 and so on up to 256 s after the ninth failure in a row,
// then 300 s from the tenth. The exponent stops at 30 so the power stays small however long the
// collector is away.
double AnalyticsUploader::BackoffSeconds() const {
    if (failures_ == 0) return 0;
    const double delay = options_.backoffInitialSeconds * std::pow(2.0, std::min(failures_ - 1, 30));
    return std::min(delay, options_.backoffMaxSeconds);
}

void AnalyticsUploader::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // Cleared before the files are read, not after: a `Wake` that arrives during the post
        // stays set and ends the idle wait at once.
        woken_ = false;
        // The post runs unlocked so that `Wake` and `Stop` never wait for the network.
        lock.unlock();
        const Result result = PostOneBatch();
        lock.lock();
        if (result.outcome == Outcome::Idle) {
            wake_.wait_for(lock, std::chrono::duration<double>(options_.idleSeconds),
                           [&] { return stop_ || woken_; });
        } else if (result.outcome == Outcome::Retry) {
            // New lines do not shorten the wait; only stopping does.
            wake_.wait_for(lock, std::chrono::duration<double>(BackoffSeconds()), [&] { return stop_; });
        }
    }
}

AnalyticsUploader::Result AnalyticsUploader::PostOneBatch() {
    Batch batch;
    if (!NextBatch(batch)) return {};
    const long status = Post(Gzip(batch.body));
    Result result{Outcome::Sent, status, batch.lines};
    if (status >= 200 && status < 300) {
        failures_ = 0;
        // Recovers step by step after a 413: a limit cut from 200 to 50 goes to 100 and then 200
        // as batches get through.
        batchLimit_ = std::min(options_.batchLines, batchLimit_ * 2);
        Advance(batch.file, batch.end);
        return result;
    }
    if (status == 413) {
        if (batch.lines > 1) {
            // Halves the lines really sent, not the limit, as the byte bound may have made the
            // batch smaller. A refused batch of 30 under a limit of 200 gives 15; halving the
            // limit would send the same 30 again.
            batchLimit_ = std::max<std::size_t>(1, batch.lines / 2);
            result.outcome = Outcome::Split;
            return result;
        }
        engine::Log::Warning("analytics: the collector refuses an event as too large; dropped");
        Advance(batch.file, batch.end);
        result.outcome = Outcome::Dropped;
        return result;
    }
    if (Retryable(status)) {
        ++failures_;
        bounded_[batch.file] = false;  // the backlog grows while the collector is away
        engine::Log::Info(
            fmt::format("analytics: the collector answered {}; next try in {} s", status, BackoffSeconds()));
        result.outcome = Outcome::Retry;
        return result;
    }
    engine::Log::Warning(fmt::format("analytics: the collector refused a batch of {} events ({}); dropped",
                                     batch.lines, status));
    failures_ = 0;
    Advance(batch.file, batch.end);
    result.outcome = Outcome::Dropped;
    return result;
}

// Files are taken in name order and the first with a complete unsent line wins, so a later file
// waits until the earlier ones are drained. A directory that cannot be opened gives no files and
// the uploader idles.
bool AnalyticsUploader::NextBatch(Batch& batch) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
        if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (!bounded_[file]) {
            BoundBacklog(file);
            bounded_[file] = true;
        }
        const std::uint64_t begin = CursorFor(file);
        const std::uint64_t size = SizeOf(file);
        if (size <= begin) continue;
        std::size_t want = std::min<std::uint64_t>(options_.batchBytes, size - begin);
        std::string text = ReadRange(file, begin, want);
        // A line longer than the window shows no newline, so the window doubles until one appears,
        // the file ends or the 4 MiB bound is reached. From 256 KiB, a 600 KiB line is found on
        // the second doubling, at 1 MiB.
        while (text.find('\n') == std::string::npos && want < size - begin && want < kMaxLineBytes) {
            want = std::min<std::uint64_t>(want * 2, size - begin);
            text = ReadRange(file, begin, want);
        }
        // Whole lines only: the writer may be in the middle of one.
        std::size_t end = 0, lines = 0;
        for (std::size_t at = text.find('\n'); at != std::string::npos && lines < batchLimit_;
             at = text.find('\n', at + 1)) {
            end = at + 1;
            ++lines;
        }
        if (lines == 0) {
            if (want >= kMaxLineBytes) {
                engine::Log::Warning("analytics: a line too long to post; skipped");
                Advance(file, begin + want);
            }
            continue;
        }
        batch.file = file;
        batch.begin = begin;
        // `end` counts from the start of the slice, so adding `begin` makes it a file offset. With
        // a cursor of 1000 and a last newline at index 499, the next batch starts at 1500.
        batch.end = begin + end;
        batch.body = text.substr(0, end);
        batch.lines = lines;
        return true;
    }
    return false;
}

// The suffix is added to the full name, so the extension becomes `.sent` and the `.jsonl` filter
// in `NextBatch` passes over cursor files.
std::filesystem::path AnalyticsUploader::CursorOf(const std::filesystem::path& file) {
    return std::filesystem::path(file.string() + ".sent");
}

std::uint64_t AnalyticsUploader::ReadCursor(const std::filesystem::path& file) {
    std::ifstream in(CursorOf(file));
    std::uint64_t offset = 0;
    if (!(in >> offset)) return 0;
    // A cursor past the end belongs to a file that was replaced: start it over.
    return offset <= SizeOf(file) ? offset : 0;
}

// The disk is read once per file; afterwards the map decides. If a cursor cannot be saved, this
// run still moves on, and the next launch starts from the last offset on disk.
std::uint64_t AnalyticsUploader::CursorFor(const std::filesystem::path& file) {
    auto it = cursors_.find(file);
    if (it == cursors_.end()) it = cursors_.emplace(file, ReadCursor(file)).first;
    return it->second;
}

void AnalyticsUploader::Advance(const std::filesystem::path& file, std::uint64_t offset) {
    cursors_[file] = offset;
    // Written aside and renamed over, so a kill leaves the old offset or the new one.
    const std::filesystem::path cursor = CursorOf(file);
    const std::filesystem::path temporary = cursor.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << offset << '\n';
        out.flush();
        if (!out) {
            engine::Log::Warning("analytics: cannot write " + temporary.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, cursor, ec);
}

// Applies the byte bound first and the line bound to what remains, then moves the cursor past the
// dropped part; the journal file itself is not touched. Only complete lines are counted, so one
// still being written does not push out an older event.
void AnalyticsUploader::BoundBacklog(const std::filesystem::path& file) {
    const std::uint64_t begin = CursorFor(file);
    const std::uint64_t size = SizeOf(file);
    if (size <= begin) return;
    std::uint64_t from = begin;
    if (size - begin > options_.maxQueueBytes) from = size - options_.maxQueueBytes;
    std::string text = ReadRange(file, from, std::size_t(size - from));
    std::size_t start = 0;
    if (from != begin) {
        // Landed inside a line: keep from the next whole one.
        const std::size_t newline = text.find('\n');
        start = newline == std::string::npos ? text.size() : newline + 1;
    }
    std::vector<std::size_t> lineStarts;
    for (std::size_t at = start; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        if (newline == std::string::npos) break;
        lineStarts.push_back(at);
        at = newline + 1;
    }
    // Keeps the newest lines: with 20500 starts and a bound of 20000, entry 500 becomes the first
    // one kept.
    if (lineStarts.size() > options_.maxQueueLines)
        start = lineStarts[lineStarts.size() - options_.maxQueueLines];
    const std::uint64_t kept = from + start;
    if (kept == begin) return;
    engine::Log::Warning(
        fmt::format("analytics: the queue of {} is over its bounds; dropped {} bytes of the oldest events",
                    file.filename().string(), kept - begin));
    Advance(file, kept);
}

long AnalyticsUploader::Post(const std::string& body) {
    if (body.empty()) return 0;
    CURL* curl = curl_easy_init();
    if (!curl) return 0;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-ndjson");
    headers = curl_slist_append(headers, "Content-Encoding: gzip");
    curl_easy_setopt(curl, CURLOPT_URL, options_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so `body` must live until the transfer ends. The
    // size is given explicitly because gzip data contains zero bytes, where a string length would
    // stop.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    // Stops libcurl from using signals for time-outs, which do not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.timeoutMs);
    // No redirects: a collector that moves is a misconfiguration, not a place to send events to.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl calls the progress function only when this is off; without it `aborting_` would go
    // unnoticed until the time-out.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &aborting_);
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION,
        +[](void* aborting, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
            return static_cast<std::atomic<bool>*>(aborting)->load() ? 1 : 0;
        });
    // Discards the answer's body, which libcurl would otherwise print to standard output.
    // Returning the full size tells it that everything was consumed.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return status;
}

}  // namespace pz
