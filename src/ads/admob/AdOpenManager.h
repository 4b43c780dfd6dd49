#pragma once
// Loads an AdMob app-open ad once the mediation is ready and shows it when the ad core's resume rule
// asks (the app came back from a long stay in the background). Options under "openad_id":
// admob (the unit id), adbreak (1: the ad-break screen first), delay (seconds before the show).
// The service's handlers hand everything to the main thread, where this component lives.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/mobileads/MobileAdsService.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"
#include "platform/core/Messenger.h"
#include "platform/core/Singleton.h"

namespace pz {

class AdOpenManager : public Singleton<AdOpenManager> {
  public:
    static constexpr std::string_view AdOpenEvent_Req = "AdOpenEvent_Req";
    static constexpr std::string_view AdOpenEvent_Loaded = "AdOpenEvent_Loaded";
    static constexpr std::string_view AdOpenEvent_LoadFailed = "AdOpenEvent_LOadFailed";
    static constexpr std::string_view AdOpenEvent_Show = "AdOpenEvent_Show";
    // The resume ad stays off this long after an app-open ad went away.
    static constexpr float kResumeAdPause = 3;

    // ---- fields
    std::function<bool()> checkShowCallback;  // false suppresses the ad; not set in this game
    std::string adUnitId;
    std::shared_ptr<FullScreenAd> ad;
    bool isShowingAd = false;
    engine::WeakRef<engine::Node> adBreak;
    bool initRemoteConfig = false;
    bool showAdBreak = false;
    double showAdDelay = 0;
    bool ready = false;
    // Where the four reports go as analytics events ("ADOpen:Request:admob", ...); unset, they are
    // only logged.
    std::function<void(const std::string& eventName)> analyticsEvent;

    [[nodiscard]] bool IsAdAvailable() const { return ad != nullptr; }

    // Once: waits for the mediation to be ready, then loads.
    void Init();
    void ShowAdIfAvailable();
    // Loads again when the configuration asks for app-open resume ads and an id is known.
    void ReLoadAd();
    // What the core's resume rule calls, at once.
    void TestAdOpenShow();
    void ShowAdBreak(bool show);

    // The service to load from; by default the app's installed one.
    void SetService(std::shared_ptr<MobileAdsService> service) { service_ = std::move(service); }

  protected:
    void OnDestroy() override;

  private:
    void OnMediationInited();
    void LoadAd();
    void OnShowRequested();
    engine::Routine ShowSequence(double delay);
    engine::Routine ResumeAdLater();
    void OnAdGone();
    void Report(std::string_view event);
    void OnMain(std::function<void(AdOpenManager&)> task);
    [[nodiscard]] MobileAdsService* Service();

    std::shared_ptr<MobileAdsService> service_;
    MessengerListenerId listener_;
    // Tells the service's threads whether this component is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pz
