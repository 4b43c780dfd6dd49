/*
 * Drives the ads of one slot through a MobileAdsService: requests create an ad object, attach
 * handlers and start its load, and the handlers turn its life cycle into events for the core.
 * Closing or failing to show a full-screen ad requests the next one, while a failed load goes
 * through RetryLater(). Requests made from handlers hop to the main thread first. Rewarded
 * interstitials differ from the other formats: their object arrives only with the finished load,
 * possibly on another thread, so access to that pointer goes through a mutex.
 */
#include "ads/admob/AdAdmob.h"

#include <fmt/format.h>

#include <utility>

#include "ads/config/AdConfig.h"
#include "ads/core/AdSdk.h"
#include "engine/App.h"
#include "engine/LocalDateTime.h"
#include "platform/core/Messenger.h"
#include "platform/core/MessengerMessages.h"
#include "platform/core/PzLog.h"

namespace pz {
namespace {

// Code 3 with the message "no ad" gives "3,no ad".
std::string ErrorText(const AdError& error) {
    return std::to_string(error.code) + "," + error.message;
}

// A missing config, or a type that is neither standard nor smart, ends up as an adaptive banner.
// Its orientation follows the core, and is portrait when there is no core.
BannerSize ConfiguredBannerSize() {
    const AdConfig* config = AdConfig::Instance();
    const int type = config ? config->bannerType : AdConfig::BANNER_TYPE_ADAPTIVE;
    if (type == AdConfig::BANNER_TYPE_STANDARD) return BannerSize::Standard;
    if (type == AdConfig::BANNER_TYPE_SMART) return BannerSize::Smart;
    const AdSdk* sdk = AdSdk::Instance();
    return sdk && sdk->isLandscape ? BannerSize::AdaptiveLandscape : BannerSize::AdaptivePortrait;
}

}  // namespace

AdAdmob::AdAdmob() : AdAdmob(MobileAdsService::Current()) {}

AdAdmob::AdAdmob(std::shared_ptr<MobileAdsService> service) : service_(std::move(service)) {}

AdAdmob::~AdAdmob() {
    // The service calls nothing of an ad once it is destroyed, so no handler outlives the item.
    for (auto* view : {&bannerView, &rectangleView})
        if (*view) (*view)->Destroy();
    for (auto* ad : {&interstitial, &rewardVideo})
        if (*ad) (*ad)->Destroy();
    // Read through RVInti() because this pointer can be replaced on a service thread, unlike the
    // ads above.
    if (auto ad = RVInti()) ad->Destroy();
}

// Returns whole seconds from the app's own clock, or 0 when no app is running, so a stamp of 0
// carries no time.
int AdAdmob::UnixNow() {
    engine::App* app = engine::App::Current();
    return app ? int(app->localTime().Now().SecondsSinceEpoch()) : 0;
}

// The queued task holds the item weakly, so it neither prolongs the item's life nor runs after its
// end. The item must be owned by a shared_ptr: otherwise weak_from_this() is empty and the task is
// dropped without a word. The downcast holds because the pointer comes from this very object.
void AdAdmob::OnMainThread(Callback<AdAdmob&> task) {
    if (!service_) return;
    std::weak_ptr<AdBase> weak = weak_from_this();
    service_->RunOnMainThread([weak, task = std::move(task)] {
        if (auto self = weak.lock()) task(static_cast<AdAdmob&>(*self));
    });
}

// The retry permission is asked once, on the main thread, before the wait begins, and the interval
// is read at the same moment. After the wait the request runs if the item still exists. Without a
// core there is no timer, so nothing is retried.
void AdAdmob::RetryLater(bool (AdBase::*canRetry)() const, void (AdBase::*request)()) {
    OnMainThread([canRetry, request](AdAdmob& self) {
        if (!(self.*canRetry)()) return;
        AdSdk* sdk = AdSdk::Instance();
        if (!sdk) return;
        std::weak_ptr<AdBase> weak = self.weak_from_this();
        sdk->DelayCallback(float(self.GetRetryInterval()), [weak, request] {
            if (auto item = weak.lock()) (item.get()->*request)();
        });
    });
}

// Nothing in the game listens; the broadcast happens on the main thread, where the broadcaster lives.
void AdAdmob::BroadcastPaid(const AdValue& value, const AdResponseInfo& response, const char* format) {
    // The adapter name is copied before the hop, since the response is only a reference that may
    // be gone when the task runs. The explicit template arguments make the format travel as a
    // std::string instead of a char pointer, which keeps the message's types fixed for listeners.
    OnMainThread([value, adapter = response.mediationAdapterClassName, format](AdAdmob&) {
        Messenger::Broadcast<AdValue, std::string, std::string>(std::string(Msg_AdAdmob_OnPaidEvent), value,
                                                                adapter, format);
    });
}

// ---- start

void AdAdmob::OnInit() {
    // Without a service inited stays false, and each request method returns before it creates
    // anything.
    if (!service_) {
        PzLog::Error(ToString() + " no mobile ads service installed", TAG);
        return;
    }
    // The test ids go out before Initialize(), so AddTestDevices() has to be called before this
    // point; ids added later only grow the vector.
    service_->SetRequestConfiguration(testDeviceIds);
    DebugLog(ToString() + " SetRequestConfiguration!");
    std::weak_ptr<AdBase> weak = weak_from_this();
    // Completion may be reported on a service thread. The item is locked only long enough to queue
    // the hop, and OnServiceInitialized() then runs on the main thread.
    service_->Initialize([weak](std::vector<AdapterStatus> adapters) {
        if (auto item = weak.lock())
            static_cast<AdAdmob&>(*item).OnMainThread(
                [adapters = std::move(adapters)](AdAdmob& self) { self.OnServiceInitialized(adapters); });
    });
}

// The base item only marks itself initialised, which opens SetMute(). AdAdmobM overrides this to
// report the adapters and send an event as well.
void AdAdmob::OnServiceInitialized(const std::vector<AdapterStatus>&) {
    DebugLog("Init...AdSdk...Admob Init Complete!");
    inited = true;
}

void AdAdmob::AddTestDevices(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    testDeviceIds.insert(testDeviceIds.end(), ids.begin(), ids.end());
}

void AdAdmob::SetMute() {
    // A call before initialisation has completed is dropped, not remembered.
    if (inited && service_) service_->SetApplicationMuted(true);
}

// ---- banner

void AdAdmob::OnRequestBanner() {
    // An empty id ends the request with a log line only: no event and no retry.
    if (idBanner.empty()) {
        DebugLog("banner id empty.");
        return;
    }
    if (!service_) return;
    // The flag drops before the old view goes, so ShowBanner() does nothing until the new view has
    // loaded.
    if (bannerView) {
        bannerLoaded = false;
        bannerView->Destroy();
        bannerView.reset();
    }
    // A custom position also starts at the bottom here; ShowBanner() moves the view to bannerPosX
    // and bannerPosY later.
    const auto placement =
        bannerPosition == AdBannerPosition::Top ? BannerPlacement::Top : BannerPlacement::Bottom;
    auto view = service_->CreateBanner(idBanner, ConfiguredBannerSize(), placement);
    // The handlers belong to the view itself, so a shared pointer captured in them would form a
    // cycle that keeps the view alive.
    std::weak_ptr<BannerView> weakView = view;
    view->SetHandlers({
        .loaded =
            [this, weakView] {
                // A successful load gives the next run of failures its full count of retries
                // again.
                bannerRetry = 0;
                bannerLoaded = true;
                bannerStamp = UnixNow();
                // A fresh banner stays hidden until the core decides to show it.
                if (auto v = weakView.lock()) v->Hide();
                SafeCallback(AdEvent::banner_loaded);
            },
        .failedToLoad =
            [this](const AdError& error) {
                OnBannerLoadFailed(ErrorText(error));
                RetryLater(&AdBase::CanRetryBannerReq, &AdBase::RequestBanner);
            },
        .paid =
            [this, weakView](const AdValue& value) {
                DebugLog("banner OnPaidEvent");
                // If the view is already gone the payment is still broadcast, with a default
                // response in place of the real one.
                auto v = weakView.lock();
                BroadcastPaid(value, v ? v->ResponseInfo() : AdResponseInfo{}, "banner");
            },
        .opening = [this] { DebugLog("banner opening"); },
    });
    // The member is set before the load starts, so a handler that fires at once already finds the
    // new view in place.
    bannerView = std::move(view);
    bannerView->LoadAd();
}

void AdAdmob::ShowBanner() {
    // The position is applied again on each show, so a changed bannerPosition takes effect without
    // a new request.
    if (!bannerView || !IsBannerLoaded()) return;
    switch (bannerPosition) {
        case AdBannerPosition::Top:
            bannerView->SetPosition(BannerPlacement::Top);
            break;
        case AdBannerPosition::Bottom:
            bannerView->SetPosition(BannerPlacement::Bottom);
            break;
        case AdBannerPosition::Custom:
            bannerView->SetPosition(BannerPlacement::Custom, bannerPosX, bannerPosY);
            break;
    }
    bannerView->Show();
}

void AdAdmob::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdAdmob::ShowRectangle(int x, int y) {
    if (rectangleView && IsRectangleLoaded()) {
        rectangleView->SetPosition(BannerPlacement::Custom, x, y);
        rectangleView->Show();
    }
}

void AdAdmob::HideRectangle() {
    if (rectangleView) rectangleView->Hide();
}

// ---- interstitial

void AdAdmob::OnRequestInterstitial() {
    if (idInterstitail.empty()) {
        DebugLog("interstitial id empty.");
        return;
    }
    if (!service_) return;
    if (interstitial) {
        interstitialLoaded = false;
        interstitial->Destroy();
        interstitial.reset();
    }
    auto ad = service_->CreateInterstitial(idInterstitail);
    std::weak_ptr<FullScreenAd> weakAd = ad;
    ad->SetHandlers({
        .loaded =
            [this] {
                interstitialRetry = 0;
                interstitialLoaded = true;
                interstitialStamp = UnixNow();
                SafeCallback(AdEvent::interstitial_loaded);
            },
        .failedToLoad =
            [this](const AdError& error) {
                OnIntiLoadFailed(ErrorText(error));
                RetryLater(&AdBase::CanRetryIntiReq, &AdBase::RequestInterstitial);
            },
        .opening = [this] { SafeCallback(AdEvent::interstitial_opened); },
        .impression = [this] { DebugLog("interstitial OnAdDidRecordImpression"); },
        // Without this the core would wait for a close that never comes: no close callback, and no
        // resume ad for the rest of the run.
        .failedToShow =
            [this](const AdError& error) {
                DebugLog("interstitial OnAdFailedToShow error: " + error.message);
                interstitialLoaded = false;
                SafeCallback(AdEvent::interstitial_show_failed);
                // The request replaces the current ad, and this handler belongs to that ad.
                // Queuing it lets the handler return first instead of destroying the ad from
                // inside its own callback.
                OnMainThread([](AdAdmob& self) { self.RequestInterstitial(); });
            },
        .closed =
            [this] {
                interstitialLoaded = false;
                SafeCallback(AdEvent::interstitial_closed);
                OnMainThread([](AdAdmob& self) { self.RequestInterstitial(); });
            },
        .paid =
            [this, weakAd](const AdValue& value) {
                auto a = weakAd.lock();
                BroadcastPaid(value, a ? a->ResponseInfo() : AdResponseInfo{}, "interstitial");
            },
    });
    interstitial = std::move(ad);
    interstitial->LoadAd();
}

bool AdAdmob::IsInterstitalLoaded() {
    // The ad object answers for itself; interstitialLoaded plays no part in whether it can be
    // shown.
    return interstitial && interstitial->IsLoaded();
}

void AdAdmob::ShowInterstitial() {
    if (IsInterstitalLoaded()) interstitial->Show();
}

// ---- rewarded video

void AdAdmob::OnRequestVideo() {
    if (idVideo.empty()) {
        DebugLog("rewardvideo id empty.");
        return;
    }
    if (!service_) return;
    if (rewardVideo) {
        rewardVideo->Destroy();
        rewardVideo.reset();
    }
    // Start of the load time logged by the loaded handler. A steady clock is used because a change
    // of the device's time must not distort the difference; a load of 2.5 seconds is logged as
    // 2.50.
    videoRequestedAt_ = std::chrono::steady_clock::now();
    auto ad = service_->CreateRewarded(idVideo);
    std::weak_ptr<FullScreenAd> weakAd = ad;
    ad->SetHandlers({
        .loaded =
            [this] {
                rewardVideoRetry = 0;
                rewardedVideoStamp = UnixNow();
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - videoRequestedAt_)
                        .count();
                DebugLog(fmt::format("request video sec: {:.2f}", seconds));
                SafeCallback(AdEvent::rewardvideo_loaded);
            },
        .failedToLoad =
            [this](const AdError& error) {
                OnRewardVideoFailed(ErrorText(error));
                RetryLater(&AdBase::CanRetryVideoReq, &AdBase::RequestVideo);
            },
        .opening =
            [this] {
                // Clears a reward left over from an earlier show, so it cannot count for this one.
                getReward = false;
                SafeCallback(AdEvent::rewardvideo_opened);
            },
        .impression = [this] { DebugLog("rewardvideo OnAdDidRecordImpression"); },
        .failedToShow =
            [this](const AdError& error) {
                getReward = false;
                DebugLog("rewardvideo OnAdFailedToShow error: " + error.message);
                OnMainThread([](AdAdmob& self) { self.RequestVideo(); });
            },
        .userEarnedReward =
            [this] {
                // Only noted here; the core hears of the reward when the ad closes.
                getReward = true;
                DebugLog("rewardvideo OnAdRewarded");
            },
        .closed =
            [this] {
                // One frame later: a network may report the reward just after the close.
                OnMainThread([](AdAdmob& self) {
                    // The first task does nothing but queue this second one. If the close comes
                    // first and the reward lands between the two tasks, getReward is already true
                    // when it is read below.
                    self.OnMainThread([](AdAdmob& item) {
                        item.DebugLog("rewardvideo OnAdClosed");
                        // Reading and clearing in one step means one reward gives at most one
                        // finished event. With a reward the core gets finished and then closed;
                        // without one, only closed. The next request comes after both.
                        if (item.getReward.exchange(false)) item.SafeCallback(AdEvent::rewardvideo_finished);
                        item.SafeCallback(AdEvent::rewardvideo_closed);
                        item.RequestVideo();
                    });
                });
            },
        .paid =
            [this, weakAd](const AdValue& value) {
                auto a = weakAd.lock();
                BroadcastPaid(value, a ? a->ResponseInfo() : AdResponseInfo{}, "reward_video");
            },
    });
    rewardVideo = std::move(ad);
    rewardVideo->LoadAd();
}

bool AdAdmob::IsVideoLoaded() {
    return rewardVideo && rewardVideo->IsLoaded();
}

void AdAdmob::ShowRewardedVideo() {
    if (IsVideoLoaded()) rewardVideo->Show();
}

// ---- rewarded interstitial

std::shared_ptr<FullScreenAd> AdAdmob::RVInti() const {
    // The caller gets its own shared pointer, so the ad stays alive in its hands even if
    // SetRVInti() swaps the member right afterwards.
    std::lock_guard lock(rvintiMutex_);
    return rewardedInterstitialAd;
}

void AdAdmob::SetRVInti(std::shared_ptr<FullScreenAd> ad) {
    // Declared outside the inner block so that it outlives the lock. A callback that reached
    // RVInti() with the lock still held would deadlock, as std::mutex is not recursive.
    std::shared_ptr<FullScreenAd> old;
    {
        std::lock_guard lock(rvintiMutex_);
        old = std::exchange(rewardedInterstitialAd, std::move(ad));
    }
    // Released outside the lock: destroying an ad may call back into the service.
}

void AdAdmob::OnRequestRVInti() {
    if (idRVInti.empty()) {
        DebugLog("reward inti id empty.");
        return;
    }
    if (!service_) return;
    // Dropped first, so ShowRewardedInterstitial() refuses the old ad while it is being destroyed.
    rvintiLoaded = false;
    if (auto old = RVInti()) {
        old->Destroy();
        SetRVInti(nullptr);
    }
    // There is no ad object yet whose destruction could stop this callback, so it guards itself
    // with a weak reference to the item instead of capturing a bare this.
    std::weak_ptr<AdBase> weak = weak_from_this();
    service_->LoadRewardedInterstitial(
        idRVInti, [weak](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            auto item = weak.lock();
            if (!item) return;
            auto& self = static_cast<AdAdmob&>(*item);
            if (error) {
                self.DebugLog("reward inti load error: " + ErrorText(*error));
                self.OnRVIntiFailed(ErrorText(*error));
                self.RetryLater(&AdBase::CanRetryRVIntiReq, &AdBase::RequestRVInti);
                return;
            }
            if (ad) self.OnRVIntiLoaded(std::move(ad));
        });
}

void AdAdmob::OnRVIntiLoaded(std::shared_ptr<FullScreenAd> ad) {
    SetRVInti(ad);
    SafeCallback(AdEvent::rvinterstitial_loaded);
    std::weak_ptr<FullScreenAd> weakAd = ad;
    ad->SetHandlers({
        .opening = [this] { SafeCallback(AdEvent::rvinterstitial_opened); },
        .impression = [this] { DebugLog("reward inti OnAdDidRecordImpression"); },
        .failedToShow =
            [this](const AdError& error) {
                DebugLog("reward inti OnAdFailedToPresentFullScreenContent: " + error.message);
                rvintiLoaded = false;
                getRVIntiReward = false;
                SetRVInti(nullptr);
                SafeCallback(AdEvent::rvinterstitial_show_failed);
                OnMainThread([](AdAdmob& self) { self.RequestRVInti(); });
            },
        .closed =
            [this] {
                SetRVInti(nullptr);
                rvintiLoaded = false;
                if (getRVIntiReward.exchange(false)) SafeCallback(AdEvent::rvinterstitial_finished);
                SafeCallback(AdEvent::rvinterstitial_closed);
                OnMainThread([](AdAdmob& self) { self.RequestRVInti(); });
            },
        .paid =
            [this, weakAd](const AdValue& value) {
                auto a = weakAd.lock();
                BroadcastPaid(value, a ? a->ResponseInfo() : AdResponseInfo{}, "rewarded_inti");
            },
    });
    // Set after the handlers are attached: ShowRewardedInterstitial() tests this flag, so the new
    // ad is not shown without them.
    rvintiLoaded = true;
}

bool AdAdmob::IsRVInterstitalLoaded() {
    return rvintiLoaded && RVInti() != nullptr;
}

void AdAdmob::ShowRewardedInterstitial() {
    // The local copy keeps the ad alive through Show(), even if another thread replaces the member
    // meanwhile.
    auto ad = RVInti();
    if (!rvintiLoaded || !ad) return;
    // Cleared before the show, so the flag read at the close speaks for this show alone.
    getRVIntiReward = false;
    std::weak_ptr<AdBase> weak = weak_from_this();
    // For this format the reward arrives through the callback given to Show(), not through a
    // handler. It only sets the flag; the closed handler turns it into the finished event.
    ad->Show([weak] {
        if (auto item = weak.lock()) static_cast<AdAdmob&>(*item).getRVIntiReward = true;
    });
}

}  // namespace pz
