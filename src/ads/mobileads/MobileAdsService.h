#pragma once
// The mobile ads service as the ad adapters see it: initialise, load and show each format by unit
// id, with the load, show, reward and paid notifications. On a phone this is the platform's ads
// SDK; on the desktop it is the simulated ad network (ads/sim).
//
// Threads: every handler may be called on one of the service's own threads. A handler only updates
// flags and queues work; anything that must run on the main thread goes through RunOnMainThread.
// Handlers of an ad are set before it loads (banner, interstitial, rewarded) or right after its
// load callback (rewarded interstitial, app-open); Destroy stops every later call.
//
//   auto ad = service.CreateInterstitial(unitId);
//   ad->SetHandlers({.loaded = [] { ... }, .closed = [] { ... }});
//   ad->LoadAd();
//   ...
//   if (ad->IsLoaded()) ad->Show();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace pz {

struct AdError {
    int code = 0;
    std::string message;
};

// What the ad earned, as the service reports it.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

// Which network of the mediation served the ad; empty when the service knows no response.
struct AdResponseInfo {
    std::string mediationAdapterClassName;
};

struct AdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

enum class BannerSize { Standard, Smart, AdaptiveLandscape, AdaptivePortrait };
enum class BannerPlacement { Top, Bottom, Custom };
enum class AdOrientation { Portrait, Landscape };

struct BannerHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void(const AdValue&)> paid;
    std::function<void()> opening;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void SetHandlers(BannerHandlers handlers) = 0;
    // Loads (and, as a phone's banner does, later refreshes) the creative; the view stays as shown
    // or hidden as it was.
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Top and Bottom are centred at that edge; Custom puts the top left corner at (x, y), in the
    // ad canvas's reference units from the top left.
    virtual void SetPosition(BannerPlacement placement, int x = 0, int y = 0) = 0;
    virtual void Destroy() = 0;
    [[nodiscard]] virtual AdResponseInfo ResponseInfo() const = 0;
};

// Handlers of a full-screen ad (interstitial, rewarded, rewarded interstitial, app-open).
struct FullScreenHandlers {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;  // the ad covers the screen
    std::function<void()> impression;
    std::function<void(const AdError&)> failedToShow;
    std::function<void()> userEarnedReward;  // rewarded formats: watched to the end
    std::function<void()> closed;            // the player closed it
    std::function<void(const AdValue&)> paid;
};

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual void SetHandlers(FullScreenHandlers handlers) = 0;
    // Interstitials and rewarded ads made by Create... load with this; the statically loaded
    // formats arrive loaded.
    virtual void LoadAd() = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // Shows the ad once. `onReward` (rewarded formats) runs, besides userEarnedReward, when the
    // reward is earned.
    virtual void Show(std::function<void()> onReward = {}) = 0;
    virtual void Destroy() = 0;
    [[nodiscard]] virtual AdResponseInfo ResponseInfo() const = 0;
};

// Delivers either the loaded ad or the error, on a service thread.
using FullScreenLoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class MobileAdsService {
  public:
    virtual ~MobileAdsService() = default;

    // Requests from these devices are test requests.
    virtual void SetRequestConfiguration(std::vector<std::string> testDeviceIds) = 0;
    // Starts the service; `onComplete` runs once, on a service thread, with each mediation
    // adapter's state.
    virtual void Initialize(std::function<void(std::vector<AdapterStatus>)> onComplete) = 0;
    virtual void SetApplicationMuted(bool muted) = 0;

    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                     BannerPlacement placement) = 0;
    virtual std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<FullScreenAd> CreateRewarded(const std::string& unitId) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unitId, FullScreenLoadCallback callback) = 0;
    virtual void LoadAppOpen(const std::string& unitId, AdOrientation orientation,
                             FullScreenLoadCallback callback) = 0;

    // The service's main-thread executor: `task` runs on the app's main thread, between frames.
    virtual void RunOnMainThread(std::function<void()> task) = 0;

    // ---- the service of an app: installed once at start-up, found by the adapters.
    static void Install(engine::App& app, std::shared_ptr<MobileAdsService> service);
    // The service of the current app, or none when nothing was installed.
    [[nodiscard]] static std::shared_ptr<MobileAdsService> Current();
};

}  // namespace pz
