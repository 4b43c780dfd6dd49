/*
 * Brings one picture to disk and swaps its remote address for the local path, either at once from
 * the cache or later in a download callback.
 */
#include "ads/promotion/SelfAdAsset.h"

#include "ads/promotion/AssetDownloader.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"

namespace pz {

void SelfAdAsset::FetchPicture() {
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader) return;
    if (downloader->IsAssetCached(assetUrl)) {
        // This path sends no broadcast, so callers check isLoaded after the call.
        assetUrl = downloader->GetCachedAssetFilePath(assetUrl);
        isLoaded = true;
        return;
    }
    downloader->DownloadFile(assetUrl, 0, 1, [self = weak_from_this()](const std::string& path) {
        const auto asset = self.lock();
        if (!asset) return;
        // Path and flag are set before the broadcast, so listeners receive an asset that is ready
        // to show.
        asset->assetUrl = path;
        asset->isLoaded = true;
        Messenger::Broadcast<std::shared_ptr<SelfAdAsset>>(AD_ASSET_DOWNLOAD_COMPLETED, asset);
    });
}

std::string SelfAdAsset::ToString() const {
    return "SelfAdAsset id: " + id + ", assetUrl: " + assetUrl +
           ", isLoaded: " + (isLoaded ? "True" : "False") + ", priority: " + std::to_string(priority);
}

}  // namespace pz
