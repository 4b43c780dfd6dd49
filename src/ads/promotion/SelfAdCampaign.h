#pragma once
// One promoted app: its store link and texts, and its pictures, which load in the background. An app
// that is already installed is kept in the list but never counts as loaded, so it is never shown.

#include <memory>
#include <string>
#include <vector>

#include "ads/promotion/SelfAdAsset.h"

namespace pz {

struct JsonSelfAdJsonApp;

class SelfAdCampaign {
  public:
    using Assets = std::vector<std::shared_ptr<SelfAdAsset>>;

    Assets assetsPortrait;
    Assets assetsLandscape;  // never filled: the document has portrait pictures only
    Assets assetsIcon;
    std::string id, title, desc, url;
    int priority = 0, reward = 0;
    bool packageInstalled = false;
    bool portraitLoaded = false, landscapeLoaded = false, iconLoaded = false;

    SelfAdCampaign() = default;
    // From a document entry: copies its fields, takes the icons, and (unless the app is installed)
    // creates and fetches its portrait pictures under `picUrl`. An unsafe picture name is skipped; a
    // priority that is not a whole number stops the building and sets `failed`.
    SelfAdCampaign(const JsonSelfAdJsonApp& app, const std::string& picUrl, Assets icons, bool& failed);

    [[nodiscard]] bool IsIconLoaded();
    [[nodiscard]] bool IsPortraitLoaded();
    [[nodiscard]] bool IsLandscapeLoaded();
    [[nodiscard]] bool IsInterstitialLoaded(bool isPortrait);
    // The first loaded icon's file, which then moves to the end of the list; "" when none is loaded.
    [[nodiscard]] std::string GetIconUnit();
    // A picture of that orientation chosen at random among the loaded ones; "" when none.
    [[nodiscard]] std::string GetInterstitial(bool isPortrait);

    [[nodiscard]] std::string ToString() const;

  private:
    [[nodiscard]] bool Loaded(bool& flag, const Assets& assets);
};

}  // namespace pz
