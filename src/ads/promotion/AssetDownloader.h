#pragma once
// The promotion's downloads: one request at a time, first in first out; requests for the same address
// while one is queued or running share it (every callback hears the one result). A failed request is
// tried again at once while retries are left, then dropped without calling anyone.
//
// Pictures go to a file cache in the data folder, named by the MD5 of their address. A body is checked
// and written on the download's worker thread: it must be the picture it claims (PNG or JPEG, its
// declared size within bounds, decodable), and it is written to a temporary file in the same folder
// and renamed into place, so a crash or a full disk leaves the old state or the whole file, never half
// of one. A body that is not a picture counts as a failed download and leaves nothing in the cache.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ads/promotion/DownloadTask.h"
#include "platform/core/Singleton.h"

namespace engine {
struct WebResponse;
}

namespace pz {

class AssetDownloader : public Singleton<AssetDownloader> {
  public:
    static constexpr std::size_t kMaxContentBytes = 1024 * 1024;
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr const char* kPartialSuffix = ".part";

    std::deque<DownloadTask> taskList;  // the head is the task running while isRunning
    std::map<std::string, std::vector<Callback<std::string>>> taskDict;
    bool isRunning = false;
    // The whole exchange of one attempt, redirects and body included.
    double requestTimeoutSeconds = 15;

    void Download(bool isContent, const std::string& url, float delay, int retry, bool disableCache,
                  Callback<std::string> callback);
    void DownloadContent(const std::string& url, float delay, int retry, Callback<std::string> callback) {
        Download(true, url, delay, retry, false, std::move(callback));
    }
    void DownloadFile(const std::string& url, float delay, int retry, Callback<std::string> callback) {
        Download(false, url, delay, retry, false, std::move(callback));
    }
    void DownloadFileDisableCache(const std::string& url, float delay, int retry,
                                  Callback<std::string> callback) {
        Download(false, url, delay, retry, true, std::move(callback));
    }

    [[nodiscard]] bool IsAssetCached(const std::string& url) const;
    // The cached file of `url`, or "" when the cache does not hold it.
    [[nodiscard]] std::string GetCachedAssetFilePath(const std::string& url) const;
    // Drops the cached file of `url` (a file that turned out not to be a picture).
    void RemoveCachedAsset(const std::string& url) const;

    // The MD5 of the address's bytes, 32 lower-case hexadecimal digits.
    [[nodiscard]] static std::string HashKey(const std::string& url);
    // The cache file of `url`; empty without a data folder.
    [[nodiscard]] std::filesystem::path CacheFile(const std::string& url) const;

    // Checks a picture's body and writes it into place through a temporary file beside `target`;
    // answers "" or the reason it was refused (nothing is then left at `target`).
    [[nodiscard]] static std::string StoreFile(const std::string& body, const std::filesystem::path& target);

  protected:
    void Awake() override;

  private:
    void RunNext();
    void OnFinished(const engine::WebResponse& response, const std::string& failure,
                    const std::filesystem::path& file);
};

}  // namespace pz
