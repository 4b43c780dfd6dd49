/*
 * Starts the AppsFlyer service and sends it purchases, game milestones and ad views. Init loads
 * the settings, starts the service, subscribes to ad events and restores the interstitial count.
 * From then on an ad event reaches OnAdEvent, which may count an interstitial and then reports the
 * view through SetEvent, where all outgoing events meet. OnDestroy ends the subscription.
 */
#include "analytics/PzAppsFlyer.h"

#include "ads/config/PzSdkSettings.h"
#include "ads/core/AdBase.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/DesktopAnalyticsServices.h"
#include "engine/JsonSafe.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"
#include "store/PzPlayerPrefs.h"

namespace pz {
namespace {

constexpr const char* kTag = "[Pz.AppsFlyer]";
// Init casts AdBase::AdEvent to int before OnAdEvent compares it with these, so they must stay
// equal to that enum's values.
constexpr int kBannerShow = 4;
constexpr int kInterstitialOpened = 8;
constexpr int kRewardVideoOpened = 17;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The service hands JSON; anything else is logged as it came.
void LogData(const char* what, const std::string& data) {
    std::string why;
    const auto document = engine::ParseJsonSafe(data, 64 * 1024, 8, &why);
    if (!document || !document->is_object()) {
        PzLog::Info(std::string(what) + " (unreadable): " + why, kTag);
        return;
    }
    for (const auto& [key, value] : document->items())
        PzLog::Info(std::string(what) + " attribute: " + key + " = " + value.dump(), kTag);
}

}  // namespace

void PzAppsFlyer::Init() {
    // A second run would subscribe again and overwrite the first handle, so interstitials would be
    // counted twice.
    if (started_) return;
    started_ = true;
    if (const auto settings = PzSdkSettings::Load()) {
        AppsFlyerKey = settings->appsFlyerKey;
        isDebug = settings->appsFlyerIsDebug;
    }
    // A service that is already set is kept; the app's own is looked up only when there is none.
    if (!service_)
        if (auto* services = DesktopAnalyticsServices::Current()) service_ = services->appsFlyer;
    PzLog::Info(std::string(", AppId: ") + kAppId, kTag);
    if (service_) {
        service_->InitSDK(AppsFlyerKey, kAppId);
        service_->SetIsDebug(isDebug);
        service_->StartSDK();
    }
    // The listener captures `this`, so OnDestroy has to run before the object goes away.
    adListener_ = Messenger::AddListener<AdBase*, AdBase::AdEvent>(
        MESSAGE_ADSDK_EVENT, [this](AdBase* item, AdBase::AdEvent event) {
            if (item) OnAdEvent(item->ToString(), static_cast<int>(event));
        });
    // The count carries on across launches: with 9 stored, the next interstitial is the tenth.
    showIntiCount = data::PzPlayerPrefs::GetInt(Prefs_AdIntiShow, 0);
}

void PzAppsFlyer::SetEvent(const std::string& name, const EventParams& attributes) {
    if (isDebug) {
        PzLog::Debug("SetEvent: " + name, kTag);
        for (const auto& [key, value] : attributes) PzLog::Debug("  " + key + " = " + value, kTag);
    }
    if (service_) service_->SendEvent(name, attributes);
}

void PzAppsFlyer::SetPurchaseEvent(const std::string& productId, const std::string& currency,
                                   const std::string& price) {
    SetEvent("af_purchase", {{"af_currency", currency}, {"af_revenue", price}, {"af_content_id", productId}});
}

// Counts other than those listed, such as 2 or 3, send nothing.
void PzAppsFlyer::SendGameComplete(int count) {
    switch (count) {
        case 1:
            SetEvent("First_Game_Complete");
            break;
        case 5:
        case 10:
        case 15:
        case 20:
        case 30:
            SetEvent("Game_Complete_" + std::to_string(count));
            break;
        default:
            break;
    }
}

void PzAppsFlyer::OnAdEvent(const std::string& providerName, int adEvent) {
    if (adEvent != kBannerShow && adEvent != kRewardVideoOpened && adEvent != kInterstitialOpened) return;
    // Counting comes before the provider is matched, so an interstitial from an unknown provider
    // still counts, though it sends no view event.
    if (adEvent == kInterstitialOpened) CountInterstitial();
    const char* view = nullptr;
    // The match is case-sensitive and the first hit wins, so a name containing both "admob" and
    // "fb" is reported as AdMob.
    if (Contains(providerName, "admob"))
        view = AD_ADMOB_VIEW;
    else if (Contains(providerName, "fb"))
        view = AD_FB_VIEW;
    else if (Contains(providerName, "unity"))
        view = AD_UNITY_VIEW;
    if (view) SetEvent(view, {{AF_AD_VIEW, providerName}});
}

void PzAppsFlyer::CountInterstitial() {
    ++showIntiCount;
    auto* manager = AnalyticsManager::Instance();
    const auto both = [&](const char* name) {
        SetEvent(name);
        if (manager) manager->OnEvent(name);
    };
    // The repeating event and the one-time events are separate tests: a count of 20 sends both
    // ShowIntiEach_10 and ShowIntiOnce_20, while 40 sends only the former. Each goes to AppsFlyer
    // and, if there is a manager, to it as well.
    if (showIntiCount > 0 && showIntiCount % 10 == 0) both(ShowIntiEach_10);
    if (showIntiCount == 20) both(ShowIntiOnce_20);
    if (showIntiCount == 30) both(ShowIntiOnce_30);
    PzLog::Info("showIntiCount:" + std::to_string(showIntiCount), kTag);
    // Saving on every interstitial keeps the milestones from starting over after a restart.
    data::PzPlayerPrefs::SaveInt(Prefs_AdIntiShow, showIntiCount);
}

void PzAppsFlyer::onConversionDataSuccess(const std::string& conversionData) {
    LogData("onConversionDataSuccess", conversionData);
}

void PzAppsFlyer::onConversionDataFail(const std::string& error) {
    PzLog::Info("onConversionDataFail: " + error, kTag);
}

void PzAppsFlyer::onAppOpenAttribution(const std::string& attributionData) {
    LogData("onAppOpenAttribution", attributionData);
}

void PzAppsFlyer::onAppOpenAttributionFailure(const std::string& error) {
    PzLog::Info("onAppOpenAttributionFailure: " + error, kTag);
}

void PzAppsFlyer::OnDestroy() {
    if (adListener_) Messenger::RemoveListener(adListener_);
    // Clearing the handle makes a repeated call harmless, since the test above then fails.
    adListener_ = {};
}

}  // namespace pz
