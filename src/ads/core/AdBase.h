#pragma once
// One source of ads: an ad network slot, the mediation adapter or the cross-promotion item. A subclass
// fills in the virtual operations; the base reads the item's priorities and ad unit ids from the
// configuration, gates load requests and counts failed loads. Everything the item has to say goes
// through SafeCallback, into the ad core's event queue.
//
// Items are owned by a shared_ptr (the factory makes them with std::make_shared), so the core can tell
// an event of a live item from one of an item that has since gone.
//
// Threads: an adapter may call the On*Failed handlers and SafeCallback from the ad service's threads.
// The loaded flags and the retry counters are atomics for that reason; everything else is main-thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/config/OptionDict.h"
#include "ads/core/AdBannerPosition.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"

namespace pz {

class AdBase : public std::enable_shared_from_this<AdBase> {
  public:
    enum class AdEvent {
        banner_request = 0,
        banner_loaded = 1,
        banner_failed = 2,
        banner_click = 3,
        banner_show = 4,
        interstitial_request = 5,
        interstitial_loaded = 6,
        interstitial_failed = 7,
        interstitial_opened = 8,
        interstitial_click = 9,
        interstitial_closed = 10,
        interstitial_show_success = 11,
        interstitial_show_failed = 12,
        rewardvideo_request = 13,
        rewardvideo_loaded = 14,
        rewardvideo_failed = 15,
        rewardvideo_click = 16,
        rewardvideo_opened = 17,
        rewardvideo_finished = 18,
        rewardvideo_show_failed = 19,
        rewardvideo_closed = 20,
        rvinterstitial_request = 21,
        rvinterstitial_loaded = 22,
        rvinterstitial_failed = 23,
        rvinterstitial_opened = 24,
        rvinterstitial_show_failed = 25,
        rvinterstitial_finished = 26,
        rvinterstitial_closed = 27,
        rectangle_request = 28,
        rectangle_loaded = 29,
        rectangle_failed = 30,
        mediation_inited = 31,
        banner_is_show = 32,
    };
    // Called from any thread; the core's one only queues.
    using EventCallback = std::function<void(AdBase* item, AdEvent event)>;

    static constexpr std::string_view TAG = "[Pz.AdBase]";
    // Priorities beyond this are taken as this: a weight, not a rank, and the pick's totals stay small.
    static constexpr int kMaxPriority = 1'000'000;

    AdBase() = default;
    virtual ~AdBase() = default;
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    // ---- fields
    EventCallback eventCallback;
    AdBannerPosition bannerPosition = AdBannerPosition::Bottom;
    int priorityBanner = 0;
    int priorityInterstitial = 0;
    int priorityVideo = 0;
    int priorityRectangle = 0;
    int priorityRVInti = 0;
    engine::WeakRef<engine::Node> goParent;
    std::string appKey;
    std::string idBanner;
    std::string idInterstitail;
    std::string idRVInti;
    std::string idVideo;
    std::string idRectangle;
    std::atomic<bool> bannerLoaded = false;
    std::atomic<bool> rectangleLoaded = false;
    std::atomic<bool> interstitialLoaded = false;
    std::atomic<bool> rvintiLoaded = false;
    int bannerPosX = 0;
    int bannerPosY = 0;
    int retryInterval = 10;
    int retryTimes = 5;
    std::atomic<int> bannerRetry = 0;
    std::atomic<int> interstitialRetry = 0;
    std::atomic<int> rewardVideoRetry = 0;
    std::atomic<int> rectangleRetry = 0;
    std::atomic<int> rvintiRetry = 0;
    std::atomic<int> bannerStamp = 0;
    std::atomic<int> interstitialStamp = 0;
    std::atomic<int> rewardedVideoStamp = 0;
    std::atomic<int> retangleStamp = 0;
    std::atomic<int> rvintiStamp = 0;
    int bannerSize = 50;
    bool debugLog = true;

    // ---- virtual operations, with the base behaviour
    // The provider name, which is also the item's key in the configuration.
    [[nodiscard]] virtual std::string ToString() const { return "adbase"; }
    virtual void ChangeParent(engine::Node* parent);
    // SetDefaultValue, SetActive(true), GetAdIds, then OnInit.
    virtual void Init(engine::Node* parent, EventCallback callback);
    virtual void OnInit() {}
    virtual void OnRequestBanner() {}
    virtual void OnRequestRectangle() {}
    virtual void OnRequestInterstitial() {}
    virtual void OnRequestVideo() {}
    virtual void OnRequestRVInti() {}
    virtual void AddTestDevices(const std::vector<std::string>& /*ids*/) {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial() {}
    virtual void ShowRewardedVideo() {}
    virtual void ShowRewardedInterstitial() {}
    [[nodiscard]] virtual bool IsBannerLoaded() { return false; }
    [[nodiscard]] virtual bool IsInterstitalLoaded() { return false; }
    [[nodiscard]] virtual bool IsVideoLoaded() { return false; }
    [[nodiscard]] virtual bool IsRVInterstitalLoaded() { return false; }
    virtual void OnPause(bool /*isPaused*/) {}
    virtual void SetMute() {}
    virtual void SetBannerPosition(AdBannerPosition position) { bannerPosition = position; }
    [[nodiscard]] virtual bool IsRectangleLoaded() { return false; }
    virtual void ShowRectangle(int /*x*/, int /*y*/) {}
    virtual void HideRectangle() {}
    // A mediation item starts the core's first load pass when its mediation is ready.
    [[nodiscard]] virtual bool IsMediationClass() { return false; }

    // ---- shared behaviour
    void SetDefaultValue(engine::Node* parent, EventCallback callback);
    // Inactive: every priority 0, so the item is out of every pick and every load request.
    void SetActive(bool active);
    void GetPriority();
    void GetAdIds();

    // Each reports its request and asks the subclass to load, when the configuration shows the format
    // and this item's priority for it is above 0.
    void RequestBanner();
    void RequestInterstitial();
    void RequestVideo();
    void RequestRVInti();

    [[nodiscard]] int GetRetryInterval() const { return retryInterval; }
    [[nodiscard]] bool CanRetryReq(int n) const { return n < retryTimes; }
    [[nodiscard]] bool CanRetryBannerReq() const { return CanRetryReq(bannerRetry); }
    [[nodiscard]] bool CanRetryIntiReq() const { return CanRetryReq(interstitialRetry); }
    [[nodiscard]] bool CanRetryVideoReq() const { return CanRetryReq(rewardVideoRetry); }
    [[nodiscard]] bool CanRetryRVIntiReq() const { return CanRetryReq(rvintiRetry); }

    // Any thread: log, clear the loaded flag (banner and interstitial), report the failure, count it.
    void OnBannerLoadFailed(const std::string& error);
    void OnIntiLoadFailed(const std::string& error);
    void OnRewardVideoFailed(const std::string& error);
    void OnRVIntiFailed(const std::string& error);

    // Any thread: reports through eventCallback when one is set.
    void SafeCallback(AdEvent event);
    void DebugLog(std::string_view text) const;

  private:
    // One priority option, bounded: negative counts as 0, beyond kMaxPriority as kMaxPriority, and a
    // value that is no integer keeps `current`; each of those is logged.
    [[nodiscard]] int ReadPriority(const OptionDict& opts, const std::string& name, int current) const;
    // One unit id option: an id with control characters is refused (logged) and `current` kept.
    [[nodiscard]] std::string ReadAdId(const OptionDict& opts, const std::string& name,
                                       const std::string& current) const;
    void LogPriorities(bool active) const;
};

// The name of an event as it is logged ("banner_loaded"); "unknown" outside the table.
[[nodiscard]] const char* AdEventName(AdBase::AdEvent event);

}  // namespace pz
