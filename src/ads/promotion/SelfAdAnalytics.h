#pragma once
// The promotion's analytics: a click on a promoted app. Analytics sits beside this module and installs
// its reporter per app; until then a click only leaves a log line.

#include <functional>
#include <string>

namespace pz {

class SelfAdAnalytics {
  public:
    static constexpr const char* AD_RECOMMEND_QUIT = "AD_RECOMMEND_QUIT";
    static constexpr const char* AD_RECOMMEND_ICON = "AD_RECOMMEND_ICON";
    static constexpr const char* AD_RECOMMEND_INTERSTITIAL = "AD_RECOMMEND_INTERSTITIAL";

    using Reporter = std::function<void(const std::string& name, const std::string& packageName)>;

    // The event `name` for the promoted app `packageName`.
    static void OnAdRecommendEvent(const std::string& name, const std::string& packageName);
    // Installs the reporter of the current app (null puts the logging one back).
    static void Install(Reporter reporter);
};

}  // namespace pz
