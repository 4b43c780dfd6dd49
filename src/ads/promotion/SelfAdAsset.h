#pragma once
// One promotion picture (an icon or a full-screen picture) of a promoted app: its remote address
// until it is on disk, then the cached file's path.

#include <memory>
#include <string>

namespace pz {

class SelfAdAsset : public std::enable_shared_from_this<SelfAdAsset> {
  public:
    static constexpr const char* AD_ASSET_DOWNLOAD_COMPLETED = "AD_ASSET_DOWNLOAD_COMPLETED";

    std::string id;        // package id of the app it belongs to
    std::string assetUrl;  // remote address; the local file path once loaded
    int priority = 1;
    bool isLoaded = false;

    SelfAdAsset() = default;
    SelfAdAsset(std::string id, std::string url, int priority)
        : id(std::move(id)), assetUrl(std::move(url)), priority(priority) {}

    // From the file cache at once when it holds the picture, else downloaded (one retry); broadcasts
    // "AD_ASSET_DOWNLOAD_COMPLETED" (with the asset) when a download brings it. The asset must be
    // held by a shared_ptr: a download that ends after the asset is gone is dropped.
    void FetchPicture();

    [[nodiscard]] std::string ToString() const;
};

}  // namespace pz
