#pragma once
// The attribution service: started with the app, told about ad views and interstitial milestones.
// The third network of the ad-view events is Unity Ads (a provider name containing "unity").

#include <memory>
#include <string>

#include "analytics/AppsFlyerService.h"
#include "platform/core/Messenger.h"
#include "platform/core/Singleton.h"

namespace pz {

class PzAppsFlyer : public Singleton<PzAppsFlyer> {
  public:
    static constexpr const char* AD_FB_VIEW = "af_fb_ad_view";
    static constexpr const char* AD_ADMOB_VIEW = "af_admob_ad_view";
    static constexpr const char* AD_UNITY_VIEW = "af_unity_ad_view";
    static constexpr const char* AF_AD_VIEW = "af_ad_view";
    static constexpr const char* Prefs_AdIntiShow = "Prefs_AdIntiShow";
    static constexpr const char* ShowIntiEach_10 = "ShowIntiEach_10";
    static constexpr const char* ShowIntiOnce_20 = "ShowIntiOnce_20";
    static constexpr const char* ShowIntiOnce_30 = "ShowIntiOnce_30";
    static constexpr const char* kAppId = "com.pzstudio.Solitaire";

    std::string AppsFlyerKey;  // from the library's settings, never logged
    std::string iOS_AppId;
    int showIntiCount = 0;
    bool isDebug = false;

    // What happens when the component starts; once.
    void Init();
    // Tests hand in their own service; otherwise the app's desktop one.
    void SetService(std::shared_ptr<AppsFlyerService> service) { service_ = std::move(service); }

    void SetEvent(const std::string& name, const EventParams& attributes = {});
    void SetPurchaseEvent(const std::string& productId, const std::string& currency,
                          const std::string& price);
    void SendGameComplete(int count);

    // An ad item's event: its provider name and AdBase event value.
    void OnAdEvent(const std::string& providerName, int adEvent);

    // The service's conversion and attribution answers; they only log.
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    void Start() override { Init(); }
    void OnDestroy() override;

  private:
    void CountInterstitial();

    std::shared_ptr<AppsFlyerService> service_;
    bool started_ = false;
    MessengerListenerId adListener_;
};

}  // namespace pz
