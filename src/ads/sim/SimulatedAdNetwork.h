#pragma once
// The desktop's mobile ads service: a simulated ad network that behaves like a real one. A load
// completes after a latency drawn from the settings, on the app's clock (virtual in headless runs);
// it fills or fails by unit id and the format's fill rate; every callback comes from the network's
// own thread. Full-screen ads cover the screen on the ad canvas with a labelled test creative, a
// countdown and a close button that appears when the countdown allows; a rewarded ad pays its
// reward only when its countdown has run out. Banners sit at the top or bottom edge.
//
//   auto network = SimulatedAdNetwork::Create(app, settings);
//   MobileAdsService::Install(app, network);

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/mobileads/MobileAdsService.h"
#include "ads/sim/AdSimOverlay.h"
#include "ads/sim/AdSimSettings.h"
#include "ads/sim/AdSimWorker.h"
#include "ads/sim/SimAd.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace pz::sim {

class SimulatedAdNetwork : public MobileAdsService, public std::enable_shared_from_this<SimulatedAdNetwork> {
  public:
    // Error codes, as a phone's service numbers them.
    static constexpr int kErrorInvalidRequest = 1;
    static constexpr int kErrorNoFill = 3;
    static constexpr int kErrorAlreadyShowing = 19;
    static constexpr int kErrorNotReady = 4;
    static constexpr std::string_view kAdapterName = "SimulatedAdNetwork";

    // Registers the network's frame hook on `app`; the network must not outlive the app.
    static std::shared_ptr<SimulatedAdNetwork> Create(engine::App& app, AdSimSettings settings);
    // The packaged settings, then the command line's overrides; a bad override logs one line and
    // leaves the packaged values.
    static AdSimSettings LoadSettings(engine::App& app, const std::string& overrides);
    ~SimulatedAdNetwork() override;

    // ---- MobileAdsService
    void SetRequestConfiguration(std::vector<std::string> testDeviceIds) override;
    void Initialize(std::function<void(std::vector<AdapterStatus>)> onComplete) override;
    void SetApplicationMuted(bool muted) override { muted_ = muted; }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                             BannerPlacement placement) override;
    std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<FullScreenAd> CreateRewarded(const std::string& unitId) override;
    void LoadRewardedInterstitial(const std::string& unitId, FullScreenLoadCallback callback) override;
    void LoadAppOpen(const std::string& unitId, AdOrientation orientation,
                     FullScreenLoadCallback callback) override;
    void RunOnMainThread(std::function<void()> task) override;

    // ---- what the harness and the tests look at
    struct Showing {
        AdSimFormat format;
        std::string unitId;
        double elapsed = 0;  // seconds on screen
        double countdown = 0;
        bool closeOffered = false;
        bool rewardEarned = false;
    };
    [[nodiscard]] std::optional<Showing> showing() const;
    // Presses the full-screen ad's close button; false, with the reason, while it is not offered.
    bool PressClose(std::string& error);
    // Seconds until the showing ad's countdown ends (0 when it has; none when nothing shows).
    [[nodiscard]] std::optional<double> CountdownLeft() const;
    // Unit ids of the banners on screen now.
    [[nodiscard]] std::vector<std::string> VisibleBanners() const;
    // Height of the bottom banner on screen now in the ad canvas's units (0: none), for the screens
    // that must keep their buttons above it.
    [[nodiscard]] float BottomBannerHeight() const;
    // Called (main thread, at most once a frame) whenever that height changes.
    void SetBannerInsetListener(std::function<void(float)> listener) {
        bannerInsetListener_ = std::move(listener);
    }
    [[nodiscard]] const AdSimSettings& settings() const { return settings_; }
    // New settings from now on (what is already pending keeps its time and outcome).
    void SetSettings(AdSimSettings settings) { settings_ = std::move(settings); }
    [[nodiscard]] const std::vector<std::string>& testDeviceIds() const { return testDeviceIds_; }
    [[nodiscard]] bool muted() const { return muted_; }
    [[nodiscard]] bool initialized() const { return initialized_; }
    [[nodiscard]] std::thread::id workerThread() const { return worker_.threadId(); }
    // Nothing is waiting to happen on the app's clock (no load, show or refresh pending).
    [[nodiscard]] bool idle() const { return pending_.empty(); }

    // ---- used by the network's own ad objects; a call from another thread (an ad's handler on the
    // network's thread) is handed to the main thread, as a phone's ads service runs its views there
    void Load(const std::shared_ptr<SimAd>& ad);
    void Show(const std::shared_ptr<SimAd>& ad, std::function<void()> onReward);
    void ShowBanner(const std::shared_ptr<SimAd>& ad, bool visible);
    void PlaceBanner(const std::shared_ptr<SimAd>& ad, BannerPlacement placement, int x, int y);
    void Destroy(const std::shared_ptr<SimAd>& ad);

  private:
    struct Pending {
        double due = 0;
        std::uint64_t order = 0;
        std::function<void()> fire;
    };
    struct Banner {
        std::weak_ptr<SimAd> ad;
        BannerSize size = BannerSize::Standard;
        BannerPlacement placement = BannerPlacement::Bottom;
        int x = 0, y = 0;
        bool visible = false;
        double nextRefresh = 0;
    };
    struct Screen {
        std::shared_ptr<SimAd> ad;
        std::function<void()> onReward;
        double shownAt = 0;
        bool rewardEarned = false;
    };

    SimulatedAdNetwork(engine::App& app, AdSimSettings settings);
    [[nodiscard]] double Now() const;
    void At(double due, std::function<void()> fire);
    [[nodiscard]] double Latency();
    // The error of a load, or none when it fills.
    [[nodiscard]] std::optional<AdError> LoadOutcome(AdSimFormat format, const std::string& unitId);
    void PreloadCreative(AdSimFormat format);
    void LoadStatic(AdSimFormat format, const std::string& unitId, FullScreenLoadCallback callback);
    void Tick();
    void TickShowing();
    void TickBanners();
    void FinishShowing();
    Banner* FindBanner(const std::shared_ptr<SimAd>& ad);
    void RefreshBannerNodes();
    [[nodiscard]] engine::Node* Canvas() const;
    // True on the main thread; elsewhere posts `call` there and answers false.
    bool OnMainThread(std::function<void()> call);
    void ReportBannerInset();
    static AdValue ValueOf(AdSimFormat format);

    engine::App& app_;
    AdSimSettings settings_;
    AdSimWorker worker_;
    std::mt19937_64 random_;
    std::vector<Pending> pending_;
    std::uint64_t order_ = 0;
    std::vector<Banner> banners_;
    std::optional<Screen> screen_;
    AdSimOverlay overlay_;
    std::vector<std::string> testDeviceIds_;
    std::function<void(float)> bannerInsetListener_;
    float lastInset_ = 0;
    const std::thread::id mainThread_ = std::this_thread::get_id();
    std::array<bool, 5> preloaded_{};
    bool muted_ = false;
    bool initialized_ = false;
};

}  // namespace pz::sim
