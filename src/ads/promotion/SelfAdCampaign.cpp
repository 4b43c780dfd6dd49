/*
 * Builds one promoted app's campaign and hands out its pictures. The constructor starts the
 * picture downloads, which later set isLoaded on the shared assets; the Is...Loaded methods poll
 * those assets and remember a positive answer. Picking a picture reads the assets themselves, not
 * the remembered flags.
 */
#include "ads/promotion/SelfAdCampaign.h"

#include <algorithm>

#include "ads/promotion/JsonSelfAd.h"
#include "ads/promotion/PackageInstalledUtils.h"
#include "engine/App.h"
#include "platform/core/PzLog.h"

namespace pz {

SelfAdCampaign::SelfAdCampaign(const JsonSelfAdJsonApp& app, const std::string& picUrl, Assets icons,
                               bool& failed)
    : assetsIcon(std::move(icons)),
      id(app.id),
      title(app.title),
      desc(app.desc),
      url(app.url),
      priority(app.priority),
      reward(app.reward),
      packageInstalled(PackageInstalledUtils::IsInstalled(app.id)) {
    failed = false;
    if (packageInstalled) return;
    for (const std::string& text : app.portrait_pic) {
        SelfAdEntry::Refusal refusal{};
        std::string why;
        const auto entry = SelfAdEntry::Parse(text, refusal, why);
        if (refusal == SelfAdEntry::Refusal::BadPriority) {
            PzLog::Warning("SelfAd picture of " + id + " refused: " + why);
            failed = true;
            // The pictures created so far remain in a half-built campaign, so the caller must
            // check `failed` before using it.
            return;
        }
        if (!entry) {
            PzLog::Warning("SelfAd picture of " + id + " skipped: " + why);
            continue;
        }
        auto asset = std::make_shared<SelfAdAsset>(id, picUrl + entry->file, entry->priority);
        asset->FetchPicture();
        assetsPortrait.push_back(std::move(asset));
    }
}

bool SelfAdCampaign::Loaded(bool& flag, const Assets& assets) {
    if (packageInstalled) return false;
    // The flag goes from false to true and is not reset here; until then each call looks through
    // the assets again.
    if (!flag) flag = std::any_of(assets.begin(), assets.end(), [](const auto& a) { return a->isLoaded; });
    return flag;
}

bool SelfAdCampaign::IsIconLoaded() {
    return Loaded(iconLoaded, assetsIcon);
}

bool SelfAdCampaign::IsPortraitLoaded() {
    return Loaded(portraitLoaded, assetsPortrait);
}

bool SelfAdCampaign::IsLandscapeLoaded() {
    // An empty list has no loaded asset, so this stays false while assetsLandscape is empty.
    return Loaded(landscapeLoaded, assetsLandscape);
}

bool SelfAdCampaign::IsInterstitialLoaded(bool isPortrait) {
    return isPortrait ? IsPortraitLoaded() : IsLandscapeLoaded();
}

std::string SelfAdCampaign::GetIconUnit() {
    const auto it =
        std::find_if(assetsIcon.begin(), assetsIcon.end(), [](const auto& a) { return a->isLoaded; });
    if (it == assetsIcon.end()) return "";
    // Copied before the erase, which would otherwise drop the list's reference. With [a, b, c] and
    // just b and c loaded, the calls return b, then c, then b again.
    auto asset = *it;
    assetsIcon.erase(it);
    assetsIcon.push_back(asset);
    PzLog::Info("GetIconUnit " + asset->ToString());
    return asset->assetUrl;
}

std::string SelfAdCampaign::GetInterstitial(bool isPortrait) {
    std::vector<const SelfAdAsset*> loaded;
    for (const auto& asset : isPortrait ? assetsPortrait : assetsLandscape)
        if (asset->isLoaded) loaded.push_back(asset.get());
    if (loaded.empty()) return "";
    engine::App* app = engine::App::Current();
    const std::size_t pick = app ? std::size_t(app->random().Range(0, int(loaded.size()))) : 0;
    // The index is capped at the last element: with three loaded pictures, a pick of 3 would
    // become 2. Without a current app the first loaded one is taken.
    return loaded[std::min(pick, loaded.size() - 1)]->assetUrl;
}

std::string SelfAdCampaign::ToString() const {
    // The loaded values are the remembered flags, so they can still read False for a finished
    // picture until the matching Is...Loaded method is called.
    return "SelfAdCampaign id: " + id + ", url: " + url +
           ", installed: " + (packageInstalled ? "True" : "False") +
           ", portraitLoaded: " + (portraitLoaded ? "True" : "False") +
           ", iconLoaded: " + (iconLoaded ? "True" : "False");
}

}  // namespace pz
