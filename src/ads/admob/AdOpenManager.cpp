/*
 * Loads an app open ad once mediation is initialised and shows it when the core asks for one. A
 * show request passes the rating and ad removal checks, optionally puts up a break screen for a
 * delay, and then shows the ad if one is available. Service callbacks that change the manager's
 * state go through OnMain(), so that state is touched on the main thread only. When an ad closes
 * or fails to show, it is dropped and the next one is loaded.
 */
#include "ads/admob/AdOpenManager.h"

#include <fmt/format.h>

#include <utility>

#include "ads/config/AdConfig.h"
#include "ads/core/AdBase.h"
#include "ads/core/AdSdk.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

// Picks the analytics word for an event; whatever is not one of the three tested, AdOpenEvent_Show
// included, becomes "Open".
std::string_view Action(std::string_view event) {
    if (event == AdOpenManager::AdOpenEvent_Req) return "Request";
    if (event == AdOpenManager::AdOpenEvent_Loaded) return "Loaded";
    if (event == AdOpenManager::AdOpenEvent_LoadFailed) return "Fail";
    return "Open";
}

}  // namespace

void AdOpenManager::Init() {
    // A second call must not add a second listener, or each mediation event would be handled
    // twice.
    if (ready) return;
    ready = true;
    listener_ = Messenger::AddListener<AdBase*, AdBase::AdEvent>(
        MESSAGE_ADSDK_EVENT, [this](AdBase*, AdBase::AdEvent event) {
            if (event == AdBase::AdEvent::mediation_inited) OnMediationInited();
        });
}

// Clearing the shared flag turns tasks still queued by OnMain() into no-ops. They carry a raw
// pointer to the manager, so the flag is what stops them from using it.
void AdOpenManager::OnDestroy() {
    *alive_ = false;
    if (listener_) Messenger::RemoveListener(listener_);
    if (ad) ad->Destroy();
}

MobileAdsService* AdOpenManager::Service() {
    // Looked up on first use and again while it is null, so a service installed late is still
    // found. Once found it is kept.
    if (!service_) service_ = MobileAdsService::Current();
    return service_.get();
}

// The service calls back on its own threads; the manager's state belongs to the main thread.
void AdOpenManager::OnMain(std::function<void(AdOpenManager&)> task) {
    MobileAdsService* service = Service();
    if (!service) return;
    // Two cases stop the task: the flag no longer exists, or it exists but OnDestroy() has set it
    // to false.
    service->RunOnMainThread([weak = std::weak_ptr<bool>(alive_), self = this, task = std::move(task)] {
        if (auto alive = weak.lock(); alive && *alive) task(*self);
    });
}

void AdOpenManager::OnMediationInited() {
    const AdConfig* config = AdConfig::Instance();
    if (!config || config->adResume != 3) return;
    // The options are read once; later mediation events reuse them. If "admob" has no entry, the
    // id already in adUnitId stays.
    if (!initRemoteConfig) {
        initRemoteConfig = true;
        const OptionDict opts = config->GetOpts("openad_id");
        adUnitId = AdConfig::GetOptAsString(opts, "admob", adUnitId);
        PzLog::Info("AdOpenManager adUnitId:" + adUnitId);
        showAdBreak = AdConfig::GetOptAsInt(opts, "adbreak", 0) == 1;
        showAdDelay = AdConfig::GetOptAsDoublt(opts, "delay", 0);
    }
    if (adUnitId.empty()) {
        PzLog::Error("AdOpenManager Load Ad Error! adUnitId is empty!");
        return;
    }
    // Hooked up only once there is an id to load with, so the core cannot request a show before
    // that.
    if (AdSdk* sdk = AdSdk::Instance()) sdk->adOpenShowCallback = [this] { OnShowRequested(); };
    LoadAd();
}

void AdOpenManager::ReLoadAd() {
    const AdConfig* config = AdConfig::Instance();
    if (config && config->adResume == 3 && !adUnitId.empty()) LoadAd();
}

void AdOpenManager::LoadAd() {
    MobileAdsService* service = Service();
    if (!service) return;
    Report(AdOpenEvent_Req);
    const AdSdk* sdk = AdSdk::Instance();
    const auto orientation = sdk && sdk->isLandscape ? AdOrientation::Landscape : AdOrientation::Portrait;
    service->LoadAppOpen(
        adUnitId, orientation, [this](std::shared_ptr<FullScreenAd> loaded, std::optional<AdError> error) {
            // The answer moves to the main thread before ad is touched. The inner lambda is
            // mutable because it moves the loaded ad out of its own capture.
            OnMain([loaded = std::move(loaded), error](AdOpenManager& self) mutable {
                // A failed load leaves ad as it was and starts no retry. The next attempt comes
                // from ReLoadAd(), another mediation event or OnAdGone().
                if (error || !loaded) {
                    self.Report(AdOpenEvent_LoadFailed);
                    PzLog::Info(fmt::format("AdOpenManager Failed to load the ad. (reason: {0})",
                                            error ? error->message : ""));
                    return;
                }
                self.ad = std::move(loaded);
                self.Report(AdOpenEvent_Loaded);
            });
        });
}

void AdOpenManager::TestAdOpenShow() {
    OnShowRequested();
}

void AdOpenManager::OnShowRequested() {
    AdSdk* sdk = AdSdk::Instance();
    const AdConfig* config = AdConfig::Instance();
    // While adAfterRate is set, a missing core counts as a user who has not rated. Without a
    // config this check is skipped.
    if (config && config->adAfterRate && !(sdk && sdk->IsUserRated())) {
        PzLog::Info("用户还没评价, 跳过开屏广告!");
        return;
    }
    if (sdk && sdk->IsRemoveAd()) return;
    StartRoutine(ShowSequence(showAdDelay));
}

// With a break screen and a delay of 1.5, the screen stays up for 1.5 seconds and is hidden just
// before the ad. Without the screen the delay still passes. Availability is checked after the
// wait, so an ad that finishes loading meanwhile can be shown.
engine::Routine AdOpenManager::ShowSequence(double delay) {
    if (showAdBreak) ShowAdBreak(true);
    co_await engine::Wait(float(delay));
    if (showAdBreak) ShowAdBreak(false);
    ShowAdIfAvailable();
}

void AdOpenManager::ShowAdBreak(bool show) {
    // The screen is made on the first show and held weakly, so a destroyed one is made anew on the
    // next show. Hiding never creates one.
    if (!adBreak.Get() && show)
        if (AdSdk* sdk = AdSdk::Instance(); sdk && sdk->adBreakItemCallback)
            if (engine::Node* screen = sdk->adBreakItemCallback()) adBreak = screen->Weak();
    if (engine::Node* screen = adBreak.Get()) {
        screen->SetActive(show);
        if (show) screen->SetAsLastSibling();
    }
}

void AdOpenManager::ShowAdIfAvailable() {
    AdSdk* sdk = AdSdk::Instance();
    if (adUnitId.empty()) return PzLog::Info("AdOpenManager Show, adUnitId isEmpty!");
    if (!IsAdAvailable()) return PzLog::Info("AdOpenManager Show, no ad to show!");
    if (isShowingAd)
        return PzLog::Info("AdOpenManager Show, isShowingAd:" + std::string(isShowingAd ? "True" : "False"));
    if (checkShowCallback && !checkShowCallback())
        return PzLog::Info("AdOpenManager Show, checkShowCallback:False");
    // Checked again because ads may have been removed during the delay since OnShowRequested().
    if (sdk && sdk->IsRemoveAd()) return PzLog::Info("AdOpenManager Show, isRemoveAd:True");
    ad->SetHandlers({
        .opening =
            [this] {
                OnMain([](AdOpenManager& self) {
                    self.Report(AdOpenEvent_Show);
                    self.isShowingAd = true;
                });
            },
        .failedToShow =
            [this](const AdError& error) {
                OnMain([message = error.message](AdOpenManager& self) {
                    PzLog::Info(fmt::format("AdOpenManager Failed to present the ad (reason: {0})", message));
                    self.OnAdGone();
                });
            },
        .closed =
            [this] {
                OnMain([](AdOpenManager& self) {
                    PzLog::Info("AdOpenManager Closed app open ad");
                    self.OnAdGone();
                });
            },
        .paid =
            [](const AdValue& value) {
                PzLog::Info(fmt::format("AdOpenManager Received paid event. (currency: {0}, value: {1}",
                                        value.currencyCode, value.valueMicros));
            },
    });
    PzLog::Info("AdOpenManager Show app open ad");
    // Blocks further resume ads from before the show until ResumeAdLater() lifts the block,
    // whether the ad closed or failed to show.
    if (sdk) sdk->canShowResumeAd = false;
    ad->Show();
}

// Dismissed or failed: the next resume ad waits a moment, and a new ad loads at once.
void AdOpenManager::OnAdGone() {
    isShowingAd = false;
    ad.reset();
    StartRoutine(ResumeAdLater());
    LoadAd();
}

engine::Routine AdOpenManager::ResumeAdLater() {
    co_await engine::Wait(kResumeAdPause);
    if (AdSdk* sdk = AdSdk::Instance()) sdk->canShowResumeAd = true;
}

void AdOpenManager::Report(std::string_view event) {
    PzLog::Info("AdOpenManager AdOpenCallback: " + std::string(event));
    // A loaded ad is reported as "ADOpen:Loaded:admob".
    if (analyticsEvent) analyticsEvent(fmt::format("{0}:{1}:{2}", "ADOpen", Action(event), "admob"));
}

}  // namespace pz
