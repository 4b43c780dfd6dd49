#pragma once
// The promotion's analytics: a click on a promoted app, reported to every analytics provider.

#include <string>

namespace pz {

class SelfAdAnalytics {
  public:
    static constexpr const char* AD_RECOMMEND_QUIT = "AD_RECOMMEND_QUIT";
    static constexpr const char* AD_RECOMMEND_ICON = "AD_RECOMMEND_ICON";
    static constexpr const char* AD_RECOMMEND_INTERSTITIAL = "AD_RECOMMEND_INTERSTITIAL";

    // The event `name` for the promoted app `packageName`.
    static void OnAdRecommendEvent(const std::string& name, const std::string& packageName);
};

}  // namespace pz
