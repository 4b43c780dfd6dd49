#pragma once
// The bridge between the in-house library and the game. At launch it starts the library in order:
// the settings asset, the Firebase check, analytics, the remote configuration, the reminders, then
// (a frame later) the app-open ads and the ad core. It builds the ad items by provider name, hands
// the core the ad-break screen, and opens the library's quit, upgrade and consent dialogs over the
// ad layer.
//
//   AdLogicManager::Instance()->Init(adCanvas, notificationsOn);   // the loading screen, once
//   AdLogicManager::Instance()->ShowQuit();                        // the back key, nothing open

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/config/PzSdkSettings.h"
#include "ads/policy/AdLogicModules.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"
#include "platform/core/Singleton.h"

namespace engine {
class Node;
}

namespace screens {
class PzQuitWindow;
}

namespace pz {

class AdBase;

class AdLogicManager : public Singleton<AdLogicManager> {
  public:
    using NotificationsOn = AdLogicModules::NotificationsOn;
    static constexpr const char* kTestDevicesFile = "test_devices.txt";
    // A list of device ids, never more.
    static constexpr std::size_t kMaxTestDevicesBytes = 64 * 1024;

    engine::WeakRef<engine::Node> canvasGo;
    bool inited = false;
    engine::WeakRef<screens::PzQuitWindow> uiQuit;
    NotificationsOn notificationSettingCallback;
    // The settings asset, when it loaded (one per app rather than one per process).
    std::optional<PzSdkSettings> settings;
    bool FirebaseReady = false;
    bool initSkipNtf = false;
    std::vector<std::string> testDevices;
    std::function<engine::Node*()> adBreakItemCallback;

    // The start-up; a second call does nothing. `delayInitAds` seconds pass before the ads start
    // (0: one frame).
    void Init(engine::Node* canvas, float delayInitAds, NotificationsOn ntfSettingCallback, bool skipNtf,
              bool autoShowBanner);
    void Init(engine::Node* canvas) { Init(canvas, 0, {}, false, true); }
    void Init(engine::Node* canvas, NotificationsOn ntfSettingCallback) {
        Init(canvas, 0, std::move(ntfSettingCallback), false, true);
    }
    void Init(engine::Node* canvas, bool autoShowBanner) { Init(canvas, 0, {}, false, autoShowBanner); }
    void Init(engine::Node* canvas, float delayInitAds) { Init(canvas, delayInitAds, {}, false, true); }

    // The ad-break screen: the hook's when set, else the "PzAdBreak" child of the ad layer, made from
    // its template the first time.
    [[nodiscard]] engine::Node* GetAdBreakItem();
    // The item of a provider name (exact, case-sensitive), or none.
    [[nodiscard]] std::shared_ptr<AdBase> OnCreateAdItem(const std::string& provider);

    // No library dialog is open over the ad layer (or there is no ad layer).
    [[nodiscard]] bool CanShowQuit() const;
    [[nodiscard]] bool IsQuitDialogActive() const;
    // An interstitial, rewarded or app-open ad covers the screen.
    [[nodiscard]] bool IsFullScreenAdShowing() const;
    // Nothing while a full-screen ad is up: the ad, not the game, has the back key then.
    void ShowQuit();
    // Closes every open library dialog over the ad layer; true when one was closed.
    bool CloseSelfAdDialog();
    // The configuration's "force_redirect": 3 a one-button upgrade dialog, 2 with a cancel button.
    void ShowUpgradeDialog(engine::Node* canvas = nullptr);
    void ShowGDPRDialog(engine::Node* canvas);

    // The device ids for test ads, one a line; blank lines are skipped.
    [[nodiscard]] static std::vector<std::string> ParseTestDevices(const std::string& text);

  private:
    void InitSetting();
    void LoadTestDevices();
    void OnFirebaseChecked(bool available);
    void InitAnalytics();
    void InitRemoteConfig();
    void InitNotification();
    engine::Routine InitAdsRoutine(float delayInitAds, bool autoShowBanner);
    void ShowQuitWindow(engine::Node& canvas);
    void OpenRedirect(const std::string& url);
};

}  // namespace pz
