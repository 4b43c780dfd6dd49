/*
 * Decides when to ask for a rating and remembers the answer. The constructor loads the saved
 * record, IsShowRate counts each request until the player has rated, and Rate ends the asking and
 * may open the store page. Changes made by these methods are saved at once, so the count carries
 * on after a restart.
 */
#include "platform/rating/RateController.h"

#include <limits>

#include "ads/config/AdConfig.h"
#include "engine/App.h"
#include "engine/platform/PlatformServices.h"
#include "platform/core/Application.h"
#include "platform/core/PzLog.h"
#include "store/PzPlayerPrefs.h"

namespace pz {

RateController::RateController() {
    if (auto stored = data::PzPlayerPrefs::LoadFromJson<RateCtrlSaveDate>(kSaveKey)) saveData = *stored;
    if (saveData.askedRateTime < 0) {
        PzLog::Warning("RateController: a negative prompt count " + std::to_string(saveData.askedRateTime) +
                       " was stored; counting from 0");
        saveData.askedRateTime = 0;
    }
}

bool RateController::IsShowRate() {
    if (saveData.isRated) {
        PzLog::Debug("RateController not allow to rate or already rated!");
        return false;
    }
    // A count that has reached the top stays there rather than wrapping round to negative.
    if (saveData.askedRateTime < std::numeric_limits<int>::max()) ++saveData.askedRateTime;
    // Saved before the configuration is looked at, so requests made while it is not ready still
    // count.
    Save();
    const AdConfig* config = AdConfig::Instance();
    if (!config || !config->ready()) return false;
    const int ratePop = AdConfig::GetOptAsInt(config->GetOpts("app_opts"), "rate_pop", 0);
    // Below 1 the prompt is off, which also keeps a zero out of the remainder below.
    if (ratePop < 1) return false;
    // With "rate_pop" at 3, requests 3, 6 and 9 show the prompt.
    return saveData.askedRateTime % ratePop == 0;
}

void RateController::Rate(int star, const std::string& iOSAppId) {
    // Any number of stars ends the prompts, not just the five that open the store.
    saveData.isRated = true;
    Save();
    if (star >= 5) ShowRate(iOSAppId);
    PzLog::Debug("RateController Rate star = " + std::to_string(star) + " , appId : " + iOSAppId);
}

std::string RateController::StorePageUrl() {
    // The desktop build stands in for Android: its opener turns the market link into the store's web page.
    return "market://details?id=" + Application::identifier();
}

// The id passed in is not used, as StorePageUrl takes the application's own; without a running app
// nothing opens.
void RateController::ShowRate(const std::string&) {
    if (engine::App* app = engine::App::Current())
        app->Service<engine::PlatformServices>().OpenURL(StorePageUrl());
}

void RateController::SetRated(bool rated) {
    saveData.isRated = rated;
    Save();
}

void RateController::Save() {
    data::PzPlayerPrefs::SaveJsonData(kSaveKey, saveData);
}

}  // namespace pz
