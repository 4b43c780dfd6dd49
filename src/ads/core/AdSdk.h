#pragma once
// The one entry point through which the game shows ads. It owns one ad item per enabled provider
// (built by the game's factory), asks every item to load, and when the game wants an ad it picks a
// loaded item by configured priority: the highest-priority loaded banner, or a weighted random choice
// among loaded interstitials, rewarded videos and rewarded interstitials. Item events, which may come
// from any thread, are queued and played on the main thread once a frame: they become broadcasts,
// run the rewarded-video and close callbacks (each at most once), and bring the banner back.
//
//   AdSdk::Instance()->Init(adCanvas, factory, true);
//   AdSdk::Instance()->ShowRewardedVideo([](bool watched) { if (watched) GiveReward(); });
//
// Broadcasts (Messenger, platform/core/MessengerMessages.h), with their argument types:
//   MESSAGE_ADSDK_ADITEMS_READY      <>
//   MESSAGE_ADSDK_EVENT              <AdBase*, AdBase::AdEvent>   (the item lives for the call)
//   MESSAGE_ADSDK_ERROR_EVENT        <AdSdkError>
//   MESSAGE_REWARDED_VIDEO_COMPLETE  <>
//
// Threads: everything here is main-thread except OnAdEvent. An item on a service thread reports
// through its eventCallback (AdBase::SafeCallback), never through AdSdk::Instance(), which belongs to
// the main thread's app and answers none elsewhere.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/config/RemoteConfigMode.h"
#include "ads/config/RemoteMode.h"
#include "ads/core/AdBannerPosition.h"
#include "ads/core/AdBase.h"
#include "ads/core/AdEventQueue.h"
#include "ads/core/AdSdkError.h"
#include "ads/core/AdSelfBase.h"
#include "ads/core/AdWeightedPick.h"
#include "engine/LocalDateTime.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"
#include "platform/core/Callback.h"
#include "platform/core/Singleton.h"

namespace pz {

class AdSdk : public Singleton<AdSdk> {
  public:
    using AdItem = std::shared_ptr<AdBase>;
    using CreateAdItemCallback = std::function<AdItem(const std::string& provider)>;

    // The configuration source of the app: reads and writes pz::RemoteConfigMode, which belongs to
    // the current app.
    struct RemoteConfigModeField {
        RemoteConfigModeField& operator=(RemoteMode mode) {
            RemoteConfigMode::Set(mode);
            return *this;
        }
        operator RemoteMode() const { return RemoteConfigMode::Get(); }  // NOLINT: reads as the field
    };

    static constexpr std::string_view TAG = "[Pz.AdSdk]";
    static constexpr AdBannerPosition BANNER_POSITION = AdBannerPosition::Bottom;
    static inline RemoteConfigModeField REMOTECONFIG_MODE{};
    // Polls of the configuration (0.2 s apart) before the error broadcast.
    static constexpr int kConfigWaitsBeforeError = 100;
    static constexpr float kConfigPollSeconds = 0.2f;

    // ---- fields
    // Provider name to item, in creation order (a repeated name replaces the item in its place).
    std::vector<std::pair<std::string, AdItem>> adList;
    AdItem currentBanner;
    engine::WeakRef<engine::Node> canvasGo;
    bool isInited = false;
    bool isRequestAd = false;
    bool isAdInited = false;
    bool showSelfAd = false;
    bool isLandscape = false;
    engine::DateTime pauseDT;
    std::shared_ptr<AdSelfBase> selfAdWrapper;
    std::vector<std::string> recommendAds;
    engine::WeakRef<engine::Node> adBreakObj;
    Callback<bool> rewardInterstitialCallback;
    engine::DateTime latelyShowIntiDT{1, 1, 1, 0, 0, 0};  // the first cool-down check always passes
    bool isMediationInited = false;
    bool isAutoShowBanner = true;
    bool isShowBanner = false;
    bool canShowResumeAd = true;
    Callback<bool> rewardedVideoCallback;
    Callback<> interstitialCloseCallback;

    // ---- hooks of the game, each optional
    std::function<bool()> isRemoveAdCallback;       // true: no interstitials, no banners
    std::function<bool()> checkShowBannerCallback;  // false: no banner
    std::function<bool()> checkShowSelfAdCallback;  // overrides showSelfAd
    std::function<void(bool)> bannerStateCallback;  // the banner shows / hides
    std::function<engine::Node*()> adBreakItemCallback;
    std::function<bool()> adIsMuteCallback;  // true: every item is muted before loading
    std::function<void()> adOpenShowCallback;
    CreateAdItemCallback createAdItemCallback;
    // Whether the player has rated the app (the rating controller's `rated`); without it, not rated.
    // Read only when the configuration holds ads back until a rating ("ad_after_rate").
    std::function<bool()> isUserRatedCallback;

    // ---- start
    // The first call starts the start-up routine; a later one only moves the items to `canvas`.
    void Init(engine::Node* canvas, CreateAdItemCallback createAdItem, bool autoShowBanner);

    // ---- banners
    void ShowBanner() { DoShowBanner(); }
    void HideBanner();
    void AutoShowBanner();
    [[nodiscard]] bool CanShowBanner();
    void DoShowBanner();
    void DoHideBanner();

    // ---- interstitials
    // `afterClose` is kept even when the request is refused: it then runs at the next close.
    bool ShowInterstitial(const std::vector<std::string>& exclude, Callback<> afterClose = {});
    // The game's usual entry: the count mode shows on every show_interval-th `times`, the cool-down
    // mode at most once per show_cd seconds.
    bool ShowSmartInterstitial(int times, const std::vector<std::string>& exclude = {},
                               Callback<> afterClose = {});
    [[nodiscard]] bool IsInterstitialReady();
    // A cross-promotion campaign, through the cross-promotion item.
    void ShowInterstitial(std::shared_ptr<SelfAdCampaign> campaign, const std::string& tracking);

    // ---- rewarded video
    // Without a callback the completion is broadcast as MESSAGE_REWARDED_VIDEO_COMPLETE.
    void ShowRewardedVideo();
    // `finish` hears true once for a video watched to its end, false once for one that failed or was
    // closed early; nothing when no video was shown.
    void ShowRewardedVideo(Callback<bool> finish);
    [[nodiscard]] bool IsVideoReady();
    [[nodiscard]] int GetVideoReadyCount();

    // ---- rewarded interstitial: `callback` hears the outcome once; false at once when none shows
    void ShowRewardInterstitial(Callback<bool> callback);
    [[nodiscard]] bool IsRewardInterstitialReady();

    [[nodiscard]] bool IsRectangleReady();

    // ---- cross-promotion
    [[nodiscard]] bool IsShowSelfAd();
    // The first recommended campaign that is ready; it then moves to the end of the list.
    [[nodiscard]] std::shared_ptr<SelfAdCampaign> GetRecommendCampaign();
    [[nodiscard]] std::shared_ptr<SelfAdCampaign> GetQuitSelfAdCampaign();

    // ---- settings
    void SetOrientation(bool landscape, bool hideBanner, bool forceReqAd, float delay);
    [[nodiscard]] bool IsLandscape() const { return isLandscape; }
    void SetAdItemActive(const std::string& name, bool active);
    void SetMute();
    [[nodiscard]] bool IsRemoveAd();
    [[nodiscard]] bool IsMuteAd();
    [[nodiscard]] bool IsUserRated();
    void SetShowResumeAdState(bool value);
    void SetAdBreakItemCallback(std::function<engine::Node*()> callback) {
        adBreakItemCallback = std::move(callback);
    }
    // Runs `callback` once after `seconds` of app time.
    void DelayCallback(float seconds, Callback<> callback);

    // ---- items and events
    // The item under `name`, or none.
    [[nodiscard]] AdItem GetAdItem(const std::string& name) const;
    // One load pass over every item.
    void StartReqAds();
    // Any thread: queues the event; it fires on the main thread at the next pump.
    void OnAdEvent(AdBase* item, AdBase::AdEvent event);
    // Main thread: the event's broadcast and effects. A gone item is logged and ignored.
    void FireEvent(const AdItem& item, AdBase::AdEvent event);
    // Main thread: runs what was queued, in arrival order (every frame; `settle` may call it too).
    void PumpAdEvents();
    [[nodiscard]] bool HasPendingAdEvents() const { return !adEventsQueue->empty(); }
    // The app goes to the background (true) or comes back (false).
    void OnPause(bool paused);

    // The app's version string, which "skip_version" is compared with.
    [[nodiscard]] static std::string AppVersion();

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine StartupRoutine();
    engine::Routine DelayRoutine(float seconds, Callback<> callback);
    engine::Routine ShowInterstitialRoutine(std::weak_ptr<AdBase> item);
    void Redirect();
    void CreateItemsWaterfall();
    void CreateItemsMediation();
    // The factory's item for `name`, or none (logged).
    AdItem CreateItem(const std::string& name);
    void AddToAdList(const std::string& name, AdItem item);
    void ParseRecommendOpts();
    void OnResume();

    AdItem PickInterstitial(const std::vector<std::string>& exclude);
    AdItem PickVideo();
    AdItem PickRVInti();
    AdItem PickRewarded(const char* format, bool (AdBase::*isLoaded)(), int AdBase::*priority);
    AdItem PickBanner();

    // Whether `item` is preceded by the ad-break screen.
    [[nodiscard]] bool ShowsAdBreak(const AdBase& item) const;
    engine::Node* AdBreakScreen();
    void ReportBannerState();
    [[nodiscard]] double SecondsSince(const engine::DateTime& then) const;
    [[nodiscard]] engine::DateTime Now() const;
    [[nodiscard]] bool HeldBackUntilRated();
    void BroadcastError(AdSdkError error);
    void BroadcastEvent(AdBase* item, AdBase::AdEvent event);
    // The pick's eligible interstitial items (logged), not yet drawn.
    AdWeightedPick InterstitialCandidates(const std::vector<std::string>& exclude);
    AdItem Drawn(const AdWeightedPick& pick, AdWeightedPick::Rule rule);

    // The item whose rewarded video is on screen: only its own load failure ends the wait for it.
    std::weak_ptr<AdBase> rewardedVideoItem_;

    std::shared_ptr<AdEventQueue> adEventsQueue = std::make_shared<AdEventQueue>();
};

}  // namespace pz
