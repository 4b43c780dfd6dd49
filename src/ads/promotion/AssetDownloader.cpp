/*
 * Downloads promotion content and pictures one at a time and keeps the pictures in a file cache.
 * Download queues a task or joins the one with the same key, RunNext sends the head of taskList,
 * and OnFinished retries it, drops it or calls its callbacks. Pictures are checked and written in
 * the worker's handler. The queue, taskDict and isRunning have no lock, so Download belongs on the
 * main thread, where OnFinished runs.
 */
#include "ads/promotion/AssetDownloader.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/App.h"
#include "engine/net/WebRequests.h"
#include "engine/render/ImageDecoder.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

// Accepts exactly what HashKey produces, so the clean-up in Awake leaves other files in the data
// folder alone.
bool IsHashName(const std::string& name) {
    if (name.size() != 32) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Writes all of `bytes` to a new file and flushes it to the disk; "" or the reason.
std::string WriteDurably(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + file.string() + ": " + std::strerror(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One write may take fewer bytes than asked, so the loop continues from what was written.
        // An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so it is reported as a full disk instead of
        // looping forever.
        if (n <= 0) {
            const std::string why = std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return "cannot write " + file.string() + ": " + why;
        }
        written += std::size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // The reason is saved before close, which may overwrite errno.
    const std::string why = synced ? "" : std::strerror(errno);
    if (::close(fd) != 0 || !synced) return "cannot write " + file.string() + ": " + why;
    return "";
}

// The rename itself is made durable by flushing the folder.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

void AssetDownloader::Awake() {
    engine::ImageDecoder::InitOnce();  // before any worker decodes
    // Temporary files a crash left behind while writing: never trusted, only removed.
    const std::filesystem::path folder = app().dataDir();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto& path = entry.path();
        // StoreFile appends the suffix to the cache name, so the stem of such a file is the
        // 32-digit hash.
        if (path.extension() == kPartialSuffix && IsHashName(path.stem().string()))
            std::filesystem::remove(path, ec);
    }
}

std::string AssetDownloader::HashKey(const std::string& url) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(url.data(), url.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first: 0x3f adds "3" and then "f". The 16 bytes of an
        // MD5 thus give 32 digits.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

std::filesystem::path AssetDownloader::CacheFile(const std::string& url) const {
    const std::filesystem::path folder = app().dataDir();
    const std::string name = HashKey(url);
    if (folder.empty() || name.empty()) return {};
    return folder / name;
}

bool AssetDownloader::IsAssetCached(const std::string& url) const {
    const auto file = CacheFile(url);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) const {
    return IsAssetCached(url) ? CacheFile(url).string() : "";
}

void AssetDownloader::RemoveCachedAsset(const std::string& url) const {
    const auto file = CacheFile(url);
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
}

std::string AssetDownloader::StoreFile(const std::string& body, const std::filesystem::path& target) {
    if (target.empty()) return "no data folder to keep pictures in";
    std::string why;
    // Decoded before the disk is touched, so a refused body leaves an earlier cached file as it
    // was.
    if (!engine::ImageDecoder::Decode(body, why)) return "not a usable picture: " + why;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    // Placed beside the target because a rename replaces a file in one step only within the same
    // file system.
    const std::filesystem::path partial = target.string() + kPartialSuffix;
    if (std::string failed = WriteDurably(partial, body); !failed.empty()) {
        std::filesystem::remove(partial, ec);
        return failed;
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return "cannot move the picture into place: " + ec.message();
    }
    SyncFolder(target.parent_path());
    return "";
}

void AssetDownloader::Download(bool isContent, const std::string& url, float delay, int retry,
                               bool disableCache, Callback<std::string> callback) {
    const std::string key = HashKey(url);
    if (const auto it = taskDict.find(key); it != taskDict.end()) {
        PzLog::Info("AssetDownloader Task already existed, url: " + url);
        // The joining request adds just its callback; the retry count of the task already queued
        // stays in force.
        it->second.push_back(std::move(callback));
        return;
    }
    taskList.push_back(DownloadTask{url, isContent, nullptr, delay, retry, key, disableCache});
    taskDict[key].push_back(std::move(callback));
    // While a task is running, OnFinished moves the queue on, so starting here as well would send
    // two requests at once.
    if (!isRunning) RunNext();
}

void AssetDownloader::RunNext() {
    if (taskList.empty()) {
        isRunning = false;
        return;
    }
    isRunning = true;
    const DownloadTask& task = taskList.front();
    engine::WebRequest request;
    request.url = task.url;
    request.timeoutSeconds = requestTimeoutSeconds;
    request.maxBytes = task.isContent ? kMaxContentBytes : kMaxFileBytes;
    // A GET carries no body, so there is never a continue handshake to leave out for disableCache.
    const std::filesystem::path file = task.isContent ? std::filesystem::path() : CacheFile(task.url);
    // Shared by the two handlers: the worker writes the reason and the main thread reads it
    // afterwards. It stays empty when the file was stored.
    auto failure = std::make_shared<std::string>();
    const bool isContent = task.isContent;
    app().Service<engine::WebRequests>().Get(
        std::move(request),
        [failure, file, isContent](engine::WebResponse& response) {
            if (!response.ok() || isContent) return;
            *failure = StoreFile(response.body, file);
            response.body.clear();  // the file holds it now; no copy travels to the main thread
        },
        [self = Weak<AssetDownloader>(), failure, file](const engine::WebResponse& response) {
            if (AssetDownloader* downloader = self.Get()) downloader->OnFinished(response, *failure, file);
        });
}

void AssetDownloader::OnFinished(const engine::WebResponse& response, const std::string& failure,
                                 const std::filesystem::path& file) {
    if (taskList.empty()) return;
    DownloadTask& task = taskList.front();
    const std::string error = !response.ok() ? response.Describe() : failure;
    if (!error.empty()) {
        PzLog::Warning("AssetDownloader: " + error + ", url: " + task.url);
        // The task stays at the head, so RunNext sends it again before the others. With retry 2
        // there are up to three attempts: the count goes 2, 1, 0, and the third failure drops the
        // task.
        if (task.retry > 0) {
            --task.retry;
        } else {
            taskDict.erase(task.hashKey);
            taskList.pop_front();
        }
        RunNext();
        return;
    }
    // Built before pop_front, which destroys the task that this reference points to.
    const std::string result = task.isContent ? response.body : file.string();
    // Callbacks are moved out and the task is removed before the first one runs, so a callback
    // asking for the same address queues a new task instead of joining a finished one.
    auto callbacks = std::move(taskDict[task.hashKey]);
    taskDict.erase(task.hashKey);
    taskList.pop_front();
    // Cleared so that a Download made inside a callback can start the queue itself. The test after
    // the loop then sees isRunning set and does not start a second request.
    isRunning = false;
    for (auto& callback : callbacks)
        if (callback) callback(result);
    if (!isRunning) RunNext();
}

}  // namespace pz
