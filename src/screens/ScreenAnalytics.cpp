/*
 * Routes the results of the first games to the current app's analytics, or to a debug line when
 * none is installed. Current picks the object, GameNumber picks the event, and the virtual event
 * methods do the reporting.
 */
#include "screens/ScreenAnalytics.h"

#include "engine/App.h"
#include "engine/Log.h"

namespace screens {
namespace {

struct Installed {
    std::shared_ptr<ScreenAnalytics> analytics;
};

void Dropped(const char* event, const std::string& value) {
    engine::Log::Debug(std::string("analytics not installed, dropped ") + event + " " + value);
}

}  // namespace

void ScreenAnalytics::FirstGame(const std::string& value) {
    Dropped("FirstGame", value);
}
void ScreenAnalytics::SecondGame(const std::string& value) {
    Dropped("SecondGame", value);
}
void ScreenAnalytics::ThirdGame(const std::string& value) {
    Dropped("ThirdGame", value);
}

// Not virtual, but the calls inside are, so an installed implementation gets the event while the
// numbering stays here. A count of 1 calls SecondGame; 3 calls nothing.
void ScreenAnalytics::GameNumber(int playtimes, const std::string& value) {
    if (playtimes == 0) FirstGame(value);
    if (playtimes == 1) SecondGame(value);
    if (playtimes == 2) ThirdGame(value);
}

ScreenAnalytics& ScreenAnalytics::Current() {
    static ScreenAnalytics logging;  // stateless, so one for every app is fine
    engine::App* app = engine::App::Current();
    if (!app) return logging;
    const auto& installed = app->Service<Installed>().analytics;
    // A null pointer counts as not installed, which is how Install can restore the fallback.
    return installed ? *installed : logging;
}

void ScreenAnalytics::Install(std::shared_ptr<ScreenAnalytics> analytics) {
    if (engine::App* app = engine::App::Current()) app->Service<Installed>().analytics = std::move(analytics);
}

}  // namespace screens
