#include "ads/promotion/SelfAdAnalytics.h"

#include "analytics/AnalyticsManager.h"
#include "platform/core/PzLog.h"

namespace pz {

void SelfAdAnalytics::OnAdRecommendEvent(const std::string& name, const std::string& packageName) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) return analytics->OnAdRecommendEvent(name, packageName);
    // Only while the app shuts down: the fan-out has gone before the views.
    PzLog::Warning("OnAdRecommendEvent " + name + " " + packageName + ": analytics has gone");
}

}  // namespace pz
