#pragma once
// The maker's cross-promotion: fetches the promotion document once per run, builds one campaign per
// promoted app (one a fixed step, so a long document never holds a frame), and answers which campaign
// each placement shows. Pictures load in the background into the file cache, which persists, so a
// later run shows what an earlier one fetched as soon as the document names it again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/promotion/JsonSelfAd.h"
#include "ads/promotion/SelfAdCampaign.h"
#include "engine/Routine.h"
#include "platform/core/Singleton.h"

namespace pz {

class SelfAd : public Singleton<SelfAd> {
  public:
    // The defaults, relative to the remote configuration's address.
    static constexpr const char* conf_url = "remote_config/conf/normal.conf";
    static constexpr const char* icon_url = "remote_config/icon/";
    static constexpr const char* pic_url = "remote_config/pic/";

    std::vector<std::shared_ptr<SelfAdCampaign>> selfAdUnitList;  // in document order
    bool isInit = false;
    bool isPortraitReady = false;
    bool isLandscapeReady = false;
    std::string mConfUrl, mIconUrl, mPicUrl;

    // Once: the sources (an empty one takes its default), then the document, tried up to four times.
    void Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl);

    // The first campaign of that id that is not installed, has an icon and a picture for the orientation.
    bool TryGetAdCampaign(const std::string& id, bool isPortrait, std::shared_ptr<SelfAdCampaign>& campaign);
    // The first campaign with a picture for the orientation; it then moves to the end of the list.
    [[nodiscard]] std::shared_ptr<SelfAdCampaign> GetInterstitial(bool isPortrait);
    [[nodiscard]] bool InterstitialReady(bool isPortrait);
    [[nodiscard]] std::vector<std::shared_ptr<SelfAdCampaign>> GetAllAds() const { return selfAdUnitList; }

    // `value` against `base` as a browser resolves a link; `fallback` when `value` is empty. "" when
    // there is nothing to resolve against.
    [[nodiscard]] static std::string ResolveSource(const std::string& base, const std::string& value,
                                                   const std::string& fallback);
    // The document's text: parsed on a worker, then the campaigns are built one a fixed step.
    void ProcessDocument(const std::string& content);
    // Whether the screen is in portrait now.
    [[nodiscard]] static bool ScreenIsPortrait();

  private:
    void OnDocumentParsed(std::optional<JsonSelfAd> document, const std::string& why,
                          const std::string& content);
    engine::Routine ProcessRoutine(JsonSelfAd document);
    // One icon entry; false when it ends the document.
    bool AddIcon(const std::string& text, std::vector<std::shared_ptr<SelfAdAsset>>& icons);
};

}  // namespace pz
