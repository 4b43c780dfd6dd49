#include "analytics/AnalyticsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "ads/config/PzSdkSettings.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace pz {
namespace {

constexpr std::int64_t kComplaintIntervalMs = 60'000;

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Unique across launches even when the game's own random draws are fixed by --seed.
std::string NewLaunchId() {
    std::random_device device;
    const std::uint64_t high = (std::uint64_t(device()) << 32) ^ device();
    const auto now = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return fmt::format("{:016x}", high ^ now);
}

AnalyticsJournal::Options OptionsOf(engine::App& app) {
    AnalyticsJournal::Options options;
    if (!app.dataDir().empty()) options.dir = app.dataDir() / "analytics";
    options.collectorUrl = app.options().analyticsUrl;
    if (options.collectorUrl.empty())
        if (const auto settings = PzSdkSettings::Load()) options.collectorUrl = settings->analyticsUrl;
    options.upload.url = options.collectorUrl;
    return options;
}

// Cuts a line a crash left half-written, so the file holds whole lines only.
void DropPartialLine(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size == 0) return;
    off_t end = info.st_size;
    char last = '\n';
    if (pread(fd, &last, 1, end - 1) != 1 || last == '\n') return;
    char buffer[4096];
    while (end > 0) {
        const off_t from = end > off_t(sizeof buffer) ? end - off_t(sizeof buffer) : 0;
        const ssize_t got = pread(fd, buffer, std::size_t(end - from), from);
        if (got <= 0) return;
        for (ssize_t i = got - 1; i >= 0; --i)
            if (buffer[i] == '\n') {
                static_cast<void>(ftruncate(fd, from + i + 1));
                return;
            }
        end = from;
    }
    static_cast<void>(ftruncate(fd, 0));
}

}  // namespace

AnalyticsJournal::AnalyticsJournal(engine::App& app) : AnalyticsJournal(OptionsOf(app)) {}

AnalyticsJournal::AnalyticsJournal(Options options) : options_(std::move(options)), launchId_(NewLaunchId()) {
    if (options_.dir.empty()) return;
    if (!options_.collectorUrl.empty()) {
        options_.upload.url = options_.collectorUrl;
        uploader_ = std::make_unique<AnalyticsUploader>(options_.dir, options_.upload);
    }
    thread_ = std::thread([this] { Run(); });
    if (uploader_) uploader_->Start();
}

AnalyticsJournal::~AnalyticsJournal() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    if (uploader_) uploader_->Stop();
    for (auto& [name, file] : files_)
        if (file.fd >= 0) close(file.fd);
}

void AnalyticsJournal::Append(AnalyticsRecord record) {
    if (options_.dir.empty()) return;
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        if (pending_.size() >= options_.maxPending) {
            ++dropped_;
            ++appended_;
            ++done_;
            Complain("analytics: the writer is behind, event dropped: " + record.event);
            return;
        }
        first = pending_.empty();
        pending_.push_back(std::move(record));
        ++appended_;
    }
    // Only the first record of a batch wakes the writer; the others of its burst cost the main thread
    // a lock and a move, never a system call.
    if (first) wake_.notify_one();
}

void AnalyticsJournal::Flush() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    const std::uint64_t target = appended_;
    flushWanted_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return done_ >= target; });
}

std::filesystem::path AnalyticsJournal::FileOf(const std::string& provider) const {
    return options_.dir / (provider + ".jsonl");
}

std::uint64_t AnalyticsJournal::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void AnalyticsJournal::Run() {
    std::unique_lock lock(mutex_);
    // Swapped with the queue each round, so the queue keeps its room and a push seldom allocates.
    std::vector<AnalyticsRecord> batch;
    while (true) {
        // Nothing to write: asleep until a record, a flush or the end, however long that takes.
        Waiting(false);
        wake_.wait(lock, [&] { return stop_ || flushWanted_ || !pending_.empty(); });
        // A record came: the rest of its burst follows within the batch window, and is one append.
        if (!stop_ && !flushWanted_) {
            Waiting(true);
            wake_.wait_for(lock, options_.batchWindow, [&] { return stop_ || flushWanted_; });
        }
        flushWanted_ = false;
        if (pending_.empty()) {
            if (stop_) break;
            continue;
        }
        batch.swap(pending_);
        lock.unlock();
        Write(batch);
        if (uploader_) uploader_->Wake();
        const std::size_t written = batch.size();
        batch.clear();
        lock.lock();
        done_ += written;
        written_.notify_all();
    }
}

void AnalyticsJournal::Write(std::vector<AnalyticsRecord>& batch) {
    // One append per provider and batch: a file only ever grows by whole lines.
    std::map<std::string, std::string> texts;
    std::map<std::string, std::size_t> counts;
    for (const auto& record : batch) {
        std::string& text = texts[record.provider];
        text += record.ToLine(NextId());
        text += '\n';
        ++counts[record.provider];
    }
    for (const auto& [provider, text] : texts)
        if (!AppendLines(provider, text)) {
            std::lock_guard lock(mutex_);
            dropped_ += counts[provider];
        }
}

bool AnalyticsJournal::AppendLines(const std::string& provider, const std::string& text) {
    const int fd = Open(provider);
    if (fd < 0) return false;
    struct stat info {};
    const off_t before = fstat(fd, &info) == 0 ? info.st_size : -1;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            // Take back a part-written batch, so the next lines do not run on from half a line.
            if (before >= 0) static_cast<void>(ftruncate(fd, before));
            std::lock_guard lock(mutex_);
            Complain(fmt::format("analytics: cannot write {}: {}; events dropped", FileOf(provider).string(),
                                 std::strerror(error)));
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

int AnalyticsJournal::Open(const std::string& provider) {
    OpenFile& file = files_[provider];
    if (file.fd >= 0) return file.fd;
    std::error_code ec;
    std::filesystem::create_directories(options_.dir, ec);
    const std::string path = FileOf(provider).string();
    file.fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (file.fd < 0) {
        const int error = errno;
        std::lock_guard lock(mutex_);
        Complain(fmt::format("analytics: cannot open {}: {}; events dropped", path, std::strerror(error)));
        return -1;
    }
    DropPartialLine(file.fd);
    return file.fd;
}

// Called with mutex_ held.
void AnalyticsJournal::Waiting(bool timed) const {
    if (options_.onWait) options_.onWait(timed, pending_.size());
}

// Called with mutex_ held.
void AnalyticsJournal::Complain(const std::string& what) {
    const std::int64_t now = SteadyMs();
    if (lastComplaintMs_ >= 0 && now - lastComplaintMs_ < kComplaintIntervalMs) {
        ++suppressed_;
        return;
    }
    lastComplaintMs_ = now;
    if (suppressed_ > 0)
        engine::Log::Warning(fmt::format("{} ({} more problems in the last minute)", what, suppressed_));
    else
        engine::Log::Warning(what);
    suppressed_ = 0;
}

std::string AnalyticsJournal::NextId() {
    return fmt::format("{}-{}", launchId_, ++sequence_);
}

}  // namespace pz
