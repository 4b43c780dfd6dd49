#pragma once
// The one place the app reports analytics: every event goes to all providers, or to the one the
// mode names. Also turns the ad core's broadcasts into ad events, keeps the player's custom
// dimensions and reports how long the app has been running.
//
//   pz::AnalyticsManager::Instance()->OnEvent("NoMoreMove:NewGame");
//   pz::AnalyticsManager::Instance()->OnEvent("UseTheme", std::string("3"));

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsAbstract.h"
#include "analytics/GaCustomDimension.h"
#include "platform/core/Messenger.h"
#include "platform/core/Singleton.h"

namespace pz {

class AnalyticsManager : public Singleton<AnalyticsManager> {
  public:
    using Mode = AnalyticsAbstract::Mode;
    using Providers = std::vector<std::unique_ptr<AnalyticsAbstract>>;

    static constexpr const char* MESSAGE_ANALYTICS_INIT = "MESSAGE_ANALYTICS_INIT";
    static constexpr const char* Tag = "[Pz.ANALYTICS]";
    static constexpr const char* PrefsKey_CustomDimension = "Pz_CustomDimension";
    static constexpr const char* PrefsKey_IsTablet = "Pz_IsTablet";
    static constexpr int GameTimeMore20m = 1200;
    static constexpr int GameTimeMore30m = 1800;
    static constexpr int GameTimeMore40m = 2400;

    GaCustomDimension customDimension;
    bool saveCustomDimension = false;
    Providers analyticsList;
    bool isReady = false;
    bool logGameTimeMore20m = true;
    bool logGameTimeMore30m = true;
    bool logGameTimeMore40m = true;

    // The start-up list: GameAnalytics, Firebase (only when Firebase is available), Facebook, each
    // on this app's services.
    [[nodiscard]] static Providers StartupProviders(bool firebaseAvailable);

    // Once: takes the providers (when given), initialises them in order, loads the saved custom
    // dimensions, listens to the ad core, and broadcasts MESSAGE_ANALYTICS_INIT.
    void Init();
    void Init(Providers providers);

    void OnEvent(const std::string& name, Mode mode = Mode::Undefine);
    void OnEvent(const std::string& name, float value, Mode mode = Mode::Undefine);
    // Sent as the map {name: value}.
    void OnEvent(const std::string& name, const std::string& value, Mode mode = Mode::Undefine);
    void OnEvent(const std::string& name, const EventParams& values, Mode mode = Mode::Undefine);

    void StartLevel(const std::string& level01, const std::string& level02 = "");
    void FinishLevel(const std::string& level01, const std::string& level02 = "",
                     std::optional<int> score = std::nullopt);
    void FailLevel(const std::string& level01, const std::string& level02 = "");
    void BusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                       const std::string& receipt);
    // A click on one of our own promotions; the package name is sent without its dots.
    void OnAdRecommendEvent(const std::string& name, const std::string& packageName);

    void SetCustomDimension01(const std::string& tag, bool save);
    void SetCustomDimension02(const std::string& tag, bool save);
    void SetCustomDimension03(const std::string& tag, bool save);

    // Every frame once ready: the running-time events at 20, 30 and 40 minutes, once each per run.
    void LogGameTimeSpan();

    // Undefine: every provider; another mode: the first provider of that mode, or none.
    [[nodiscard]] std::vector<AnalyticsAbstract*> GetAnalyticsItems(Mode mode) const;

    // An event of an ad item (its provider name and its AdBase event value) and an ad core error.
    void OnAdEvent(const std::string& providerName, int adEvent);
    void OnAdSdkError(int error);

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void LoadCustomDimension();
    void ListenToAdCore();

    std::vector<MessengerListenerId> listeners_;
};

}  // namespace pz
