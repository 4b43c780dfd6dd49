#pragma once
// The analytics services on the desktop: each writes what it is told into its own file of the app's
// journal ("gameanalytics", "firebase", "facebook", "appsflyer" under <data-dir>/analytics/).

#include <memory>

#include "analytics/AppsFlyerService.h"
#include "analytics/FacebookAppEventsService.h"
#include "analytics/FirebaseAnalyticsService.h"
#include "analytics/GameAnalyticsService.h"

namespace engine {
class App;
}

namespace pz {

class AnalyticsJournal;

struct DesktopAnalyticsServices {
    std::shared_ptr<GameAnalyticsService> gameAnalytics;
    std::shared_ptr<FirebaseAnalyticsService> firebase;
    std::shared_ptr<FacebookAppEventsService> facebook;
    std::shared_ptr<AppsFlyerService> appsFlyer;

    // The services of the current app (built on first use, on its journal); none without an app.
    static DesktopAnalyticsServices* Current();
    explicit DesktopAnalyticsServices(engine::App& app);
};

}  // namespace pz
