#pragma once
// The ad item of the AdMob mobile ads service: banners, interstitials, rewarded videos and rewarded
// interstitials of one configured slot ("admob": its ids under "admob_ids", its priorities under
// admob_b, admob_f, ...). The service calls the handlers on its own threads; they only update flags
// and report through SafeCallback into the core's queue, and every follow-up request runs on the main
// thread through the service's executor.
//
//   auto item = std::make_shared<AdAdmob>();      // the installed service (MobileAdsService::Current)
//   item->AddTestDevices(ids);
//   item->Init(adCanvas, onEvent);

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdBase.h"
#include "ads/mobileads/MobileAdsService.h"
#include "platform/core/Callback.h"

namespace pz {

class AdAdmob : public AdBase {
  public:
    static constexpr std::string_view Msg_AdAdmob_OnPaidEvent = "Msg_AdAdmob_OnPaidEvent";

    AdAdmob();
    explicit AdAdmob(std::shared_ptr<MobileAdsService> service);
    ~AdAdmob() override;

    // ---- fields
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<BannerView> rectangleView;  // never created: rectangles do not load here
    std::shared_ptr<FullScreenAd> interstitial;
    std::shared_ptr<FullScreenAd> rewardVideo;
    std::shared_ptr<FullScreenAd> rewardedInterstitialAd;  // set on the service's thread: see rvintiMutex_
    std::atomic<bool> inited = false;
    std::atomic<bool> getReward = false;
    std::atomic<bool> getRVIntiReward = false;
    std::vector<std::string> testDeviceIds;

    // ---- AdBase
    [[nodiscard]] std::string ToString() const override { return "admob"; }
    void OnInit() override;
    void AddTestDevices(const std::vector<std::string>& ids) override;
    void OnRequestBanner() override;
    void OnRequestRectangle() override {}
    void OnRequestInterstitial() override;
    void OnRequestVideo() override;
    void OnRequestRVInti() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    void ShowRewardedInterstitial() override;
    [[nodiscard]] bool IsBannerLoaded() override { return bannerLoaded; }
    [[nodiscard]] bool IsInterstitalLoaded() override;
    [[nodiscard]] bool IsVideoLoaded() override;
    [[nodiscard]] bool IsRVInterstitalLoaded() override;
    [[nodiscard]] bool IsRectangleLoaded() override { return false; }
    void ShowRectangle(int x, int y) override;
    void HideRectangle() override;
    void SetMute() override;

  protected:
    // The service's initialisation has completed (main thread).
    virtual void OnServiceInitialized(const std::vector<AdapterStatus>& adapters);
    [[nodiscard]] MobileAdsService* service() const { return service_.get(); }
    // Runs `task` on the main thread, unless this item is gone by then.
    void OnMainThread(Callback<AdAdmob&> task);

  private:
    // Runs `request` after the configured retry interval, on the main thread, while `canRetry` holds.
    void RetryLater(bool (AdBase::*canRetry)() const, void (AdBase::*request)());
    void BroadcastPaid(const AdValue& value, const AdResponseInfo& response, const char* format);
    [[nodiscard]] std::shared_ptr<FullScreenAd> RVInti() const;
    void SetRVInti(std::shared_ptr<FullScreenAd> ad);
    void OnRVIntiLoaded(std::shared_ptr<FullScreenAd> ad);
    [[nodiscard]] static int UnixNow();

    std::shared_ptr<MobileAdsService> service_;
    std::chrono::steady_clock::time_point videoRequestedAt_;
    mutable std::mutex rvintiMutex_;
};

}  // namespace pz
