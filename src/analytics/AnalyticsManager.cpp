/*
 * Fans game, level, purchase and ad events out to a list of analytics providers. Init sets the
 * providers up, replays the saved dimension tags into them and then subscribes to the ad core's
 * messages, which arrive as numbers and are mapped to a form and an action before being forwarded.
 * Named events go through GetAnalyticsItems, which picks the receivers by mode, while the other
 * calls walk the whole list. Saved dimension tags gather in memory and are written when the
 * application pauses. OnDestroy ends the ad subscriptions.
 */
#include "analytics/AnalyticsManager.h"

#include "ads/core/AdBase.h"
#include "ads/core/AdSdkError.h"
#include "analytics/EventDefine.h"
#include "analytics/FacebookAnalytics.h"
#include "analytics/FirebaseAnalytics.h"
#include "analytics/GaAnalytics.h"
#include "engine/App.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"
#include "store/PzPlayerPrefs.h"

namespace pz {
namespace {

// Both pointers stay null when an ad event has no mapping; OnAdEvent tests for that before it
// builds any text from them.
struct AdFormAction {
    const char* form = nullptr;
    const char* action = nullptr;
};

// The case numbers are the integer values of AdBase::AdEvent, so renumbering that enum means
// changing this table too. For example, 14 gives the rewarded video form with the loaded action.
// Open and click do not keep one order: a banner has click at 3 and open at 4, an interstitial has
// open at 8 and click at 9. Numbers 10 to 12, negatives and those above 18 yield the empty pair.
AdFormAction FormAndAction(int adEvent) {
    using E = EventDefine;
    switch (adEvent) {
        case 0:
            return {E::ADBanner, E::AdActionRequest};
        case 1:
            return {E::ADBanner, E::AdActionLoaded};
        case 2:
            return {E::ADBanner, E::AdActionFail};
        case 3:
            return {E::ADBanner, E::AdActionClick};
        case 4:
            return {E::ADBanner, E::AdActionOpen};
        case 5:
            return {E::ADInterstitial, E::AdActionRequest};
        case 6:
            return {E::ADInterstitial, E::AdActionLoaded};
        case 7:
            return {E::ADInterstitial, E::AdActionFail};
        case 8:
            return {E::ADInterstitial, E::AdActionOpen};
        case 9:
            return {E::ADInterstitial, E::AdActionClick};
        case 13:
            return {E::ADRewardVideo, E::AdActionRequest};
        case 14:
            return {E::ADRewardVideo, E::AdActionLoaded};
        case 15:
            return {E::ADRewardVideo, E::AdActionFail};
        case 16:
            return {E::ADRewardVideo, E::AdActionClick};
        case 17:
            return {E::ADRewardVideo, E::AdActionOpen};
        case 18:
            return {E::ADRewardVideo, E::AdActionFinished};
        default:
            return {};
    }
}

// The ad item's event as the ad core logs it; a value the core does not know, as its number.
std::string AdEventLogName(int adEvent) {
    // The range is checked before the cast, so AdEventName is called just for values from 0 to
    // banner_is_show.
    if (adEvent >= 0 && adEvent <= int(AdBase::AdEvent::banner_is_show))
        return AdEventName(AdBase::AdEvent(adEvent));
    return std::to_string(adEvent);
}

void Info(const std::string& text) {
    PzLog::Debug(text, AnalyticsManager::Tag);
}

}  // namespace

// The order here is the order in which providers receive each call, and the first match wins when
// an event names a mode. Firebase is left out altogether when it is not available, so an event
// aimed at it then reaches nobody.
AnalyticsManager::Providers AnalyticsManager::StartupProviders(bool firebaseAvailable) {
    Providers providers;
    providers.push_back(std::make_unique<GaAnalytics>());
    if (firebaseAvailable) providers.push_back(std::make_unique<FirebaseAnalytics>(true));
    providers.push_back(std::make_unique<FacebookAnalytics>());
    return providers;
}

// The order matters: providers are initialised before the saved tags are replayed into them, and
// isReady is set before the broadcast, so a listener that reacts to it finds the manager ready.
// The early return keeps a second call from subscribing to the ad core twice.
void AnalyticsManager::Init() {
    if (isReady) return;
    for (auto& provider : analyticsList) provider->Init();
    LoadCustomDimension();
    ListenToAdCore();
    isReady = true;
    Messenger::Broadcast<>(MESSAGE_ANALYTICS_INIT);
}

void AnalyticsManager::Init(Providers providers) {
    // Checked here as well as in the other Init, because the list must not be replaced once its
    // providers are running.
    if (isReady) return;
    analyticsList = std::move(providers);
    Init();
}

void AnalyticsManager::OnEvent(const std::string& name, Mode mode) {
    Info("OnEvent eventName : " + name);
    for (AnalyticsAbstract* provider : GetAnalyticsItems(mode)) provider->OnEvent(name);
}

void AnalyticsManager::OnEvent(const std::string& name, float value, Mode mode) {
    Info(fmt::format("OnEvent eventName : {} ,value : {}", name, value));
    for (AnalyticsAbstract* provider : GetAnalyticsItems(mode)) provider->OnEvent(name, value);
}

void AnalyticsManager::OnEvent(const std::string& name, const std::string& value, Mode mode) {
    // The event's name doubles as the key of its single parameter: name "coins" with value "5" is
    // sent as event coins with coins = 5.
    OnEvent(name, EventParams{{name, value}}, mode);
}

void AnalyticsManager::OnEvent(const std::string& name, const EventParams& values, Mode mode) {
    // An event with an empty parameter list is logged and dropped, not sent as a plain event.
    if (values.empty()) {
        Info("OnEvent values is empty, eventName: " + name);
        return;
    }
    Info("OnEvent eventName : " + name);
    for (AnalyticsAbstract* provider : GetAnalyticsItems(mode)) provider->OnEvent(name, values);
}

void AnalyticsManager::StartLevel(const std::string& level01, const std::string& level02) {
    for (auto& provider : analyticsList) provider->StartLevel(level01, level02);
}

void AnalyticsManager::FinishLevel(const std::string& level01, const std::string& level02,
                                   std::optional<int> score) {
    for (auto& provider : analyticsList) {
        // Testing for presence rather than value keeps a score of 0 a real score; without one the
        // provider's two-argument overload is called.
        if (score)
            provider->FinishLevel(level01, level02, *score);
        else
            provider->FinishLevel(level01, level02);
    }
}

void AnalyticsManager::FailLevel(const std::string& level01, const std::string& level02) {
    for (auto& provider : analyticsList) provider->FailLevel(level01, level02);
}

void AnalyticsManager::BusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                                     float price, const std::string& receipt) {
    for (auto& provider : analyticsList) provider->OnBusinessEvent(itemId, currency, amount, price, receipt);
}

// Dots are stripped from the package name before it is sent, so "com.some.game" becomes
// "comsomegame".
void AnalyticsManager::OnAdRecommendEvent(const std::string& name, const std::string& packageName) {
    std::string value;
    for (char c : packageName)
        if (c != '.') value += c;
    for (auto& provider : analyticsList) provider->OnRecommendEvent(name, value);
}

void AnalyticsManager::SetCustomDimension01(const std::string& tag, bool save) {
    Info("SetCustomDimension01 tag: " + tag);
    for (auto& provider : analyticsList) provider->SetCustomDimension01(tag);
    // Providers have the tag by now whatever save says; save decides whether it is also remembered
    // for the next launch. The replay at start-up passes false, so it neither adds to the stored
    // lists nor marks them as changed.
    if (!save) return;
    customDimension.SetCustomDimension01(tag);
    saveCustomDimension = true;
}

void AnalyticsManager::SetCustomDimension02(const std::string& tag, bool save) {
    Info("SetCustomDimension02 tag: " + tag);
    for (auto& provider : analyticsList) provider->SetCustomDimension02(tag);
    if (!save) return;
    customDimension.SetCustomDimension02(tag);
    saveCustomDimension = true;
}

void AnalyticsManager::SetCustomDimension03(const std::string& tag, bool save) {
    Info("SetCustomDimension03 tag: " + tag);
    for (auto& provider : analyticsList) provider->SetCustomDimension03(tag);
    if (!save) return;
    customDimension.SetCustomDimension03(tag);
    saveCustomDimension = true;
}

// Each flag allows its event once. The clock is cut to whole seconds, and if it jumps past several
// marks in one go, their events are all sent in this call, shortest first.
void AnalyticsManager::LogGameTimeSpan() {
    if (!isReady) return;
    const auto seconds = static_cast<long long>(app().clock().time());
    if (logGameTimeMore20m && seconds >= GameTimeMore20m) {
        logGameTimeMore20m = false;
        OnEvent("GameTimeMore20Min");
    }
    if (logGameTimeMore30m && seconds >= GameTimeMore30m) {
        logGameTimeMore30m = false;
        OnEvent("GameTimeMore30Min");
    }
    if (logGameTimeMore40m && seconds >= GameTimeMore40m) {
        logGameTimeMore40m = false;
        OnEvent("GameTimeMore40Min");
    }
    // A window asleep on a still screen wakes for the next of them, rather than at the next input.
    const int next = logGameTimeMore20m ? GameTimeMore20m
                     : logGameTimeMore30m ? GameTimeMore30m
                     : logGameTimeMore40m ? GameTimeMore40m
                                          : 0;
    // The delay is positive: a flag still set means its mark has not been reached. Once the three
    // events are sent, next is 0 and no more frames are requested.
    if (next > 0) app().RequestFrameIn(double(next) - app().clock().time());
}

// Undefine selects the whole list; another mode selects at most one provider, the first that
// reports it. The pointers are borrowed from analyticsList, so use them before that list changes.
std::vector<AnalyticsAbstract*> AnalyticsManager::GetAnalyticsItems(Mode mode) const {
    std::vector<AnalyticsAbstract*> items;
    for (const auto& provider : analyticsList) {
        if (mode == Mode::Undefine) {
            items.push_back(provider.get());
        } else if (provider->GetMode() == mode) {
            items.push_back(provider.get());
            break;
        }
    }
    return items;
}

void AnalyticsManager::OnAdEvent(const std::string& providerName, int adEvent) {
    Info("OnAdEvent : " + AdEventLogName(adEvent));
    const AdFormAction mapped = FormAndAction(adEvent);
    // Events without a mapping end here, logged but not forwarded.
    if (!mapped.form || !mapped.action) return;
    Info(std::string("OnAdEvent adForm: ") + mapped.form + ",adAction:" + mapped.action +
         ",adType:" + providerName);
    for (auto& provider : analyticsList) provider->OnAdEvent(mapped.form, mapped.action, providerName);
}

void AnalyticsManager::OnAdSdkError(int error) {
    const std::string name = EventDefine::SdkErrorEventKey(error);
    // An empty key means the error has no event of its own, so nothing is sent.
    if (!name.empty()) OnEvent(name);
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    if (!paused) {
        for (auto& provider : analyticsList) provider->OnResume();
        return;
    }
    for (auto& provider : analyticsList) provider->OnPause();
    // Tags are written here rather than as they are set, and clearing the flag spares later pauses
    // the write until another tag is saved.
    if (!saveCustomDimension) return;
    data::PzPlayerPrefs::SaveJsonData(PrefsKey_CustomDimension, customDimension);
    saveCustomDimension = false;
}

void AnalyticsManager::OnDestroy() {
    // The listeners capture this, so they must be removed before the manager goes away. Clearing
    // the ids makes a repeated call do nothing.
    for (const auto& id : listeners_) Messenger::RemoveListener(id);
    listeners_.clear();
}

void AnalyticsManager::LoadCustomDimension() {
    // With nothing stored, the manager starts from an empty set, and a list that is absent below
    // is replayed as an empty one.
    customDimension = data::PzPlayerPrefs::LoadFromJson<GaCustomDimension>(PrefsKey_CustomDimension)
                          .value_or(GaCustomDimension{});
    // Replayed without saving: each provider ends with the last saved tag of each list.
    const GaCustomDimension saved = customDimension;
    for (const auto& tag : saved.customDimension01.value_or(std::vector<std::string>{}))
        SetCustomDimension01(tag, false);
    for (const auto& tag : saved.customDimension02.value_or(std::vector<std::string>{}))
        SetCustomDimension02(tag, false);
    for (const auto& tag : saved.customDimension03.value_or(std::vector<std::string>{}))
        SetCustomDimension03(tag, false);
}

void AnalyticsManager::ListenToAdCore() {
    listeners_.push_back(Messenger::AddListener<AdBase*, AdBase::AdEvent>(
        MESSAGE_ADSDK_EVENT, [this](AdBase* item, AdBase::AdEvent event) {
            // A message without an ad item is ignored, since its text is what providers get as the
            // ad type.
            if (item) OnAdEvent(item->ToString(), static_cast<int>(event));
        }));
    listeners_.push_back(Messenger::AddListener<AdSdkError>(
        MESSAGE_ADSDK_ERROR_EVENT, [this](AdSdkError error) { OnAdSdkError(static_cast<int>(error)); }));
}

}  // namespace pz
