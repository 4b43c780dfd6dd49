#pragma once
// The ad library's configuration: picks one source, waits until it is ready (falling back to the
// packaged table after ten one-second waits), parses the options the ad code reads often into typed
// fields, broadcasts "MESSAGE_ADCONFIG_READY", and from then on answers lookups of any key.
//
//   auto opts = AdConfig::Instance()->GetOpts("app_opts");
//   int ratePop = AdConfig::GetOptAsInt(opts, "rate_pop", 0);

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/config/OptionDict.h"
#include "ads/config/RemoteConfigProvider.h"
#include "engine/Routine.h"
#include "platform/core/Singleton.h"

namespace pz {

class AdConfig : public Singleton<AdConfig> {
  public:
    using Remotes = std::vector<std::shared_ptr<RemoteConfigProvider>>;

    static constexpr int MEDIATION_CLOSE = 0;
    static constexpr int MEDIATION_ADMOB = 1;
    static constexpr int FULL_MODE_TIMES = 0;
    static constexpr int FULL_MODE_CD = 1;
    static constexpr int BANNER_TYPE_ADAPTIVE = 0;
    static constexpr int BANNER_TYPE_STANDARD = 1;
    static constexpr int BANNER_TYPE_SMART = 2;
    // Waits before the packaged table replaces a source that is still not ready.
    static constexpr int kWaitsBeforeLocal = 10;

    std::vector<std::string> providers;
    std::vector<std::string> mediation_providers;
    int rate_pop = 0;
    std::string redirect_url;
    int force_redirect = 0;
    bool adSwitchMenu = false;
    bool adAfterRate = false;
    int adResume = 0;
    bool showBanner = false;
    bool showInterstitial = false;
    bool showRVInti = false;
    bool showRewardedVideo = false;
    bool showRectangle = false;
    int retry_times = 0;
    int retry_interval = 0;
    std::string skip_version;
    int mediation = 0;
    int mediation2 = 0;
    int bannerType = 0;
    int video_menu = 10;
    int show_interval = 0;
    int show_delay = 0;
    int show_cd = 0;
    int full_mode = 0;
    std::vector<std::string> adBreaks;
    int forChildAge = 18;
    bool isInit = false;

    std::shared_ptr<RemoteConfigProvider> remoteConfig;
    std::optional<Remotes> availableRemotes;

    // Once per app: a second call does nothing.
    void Init(Remotes remotes);
    void SetAvailableRemotes(Remotes remotes) { availableRemotes = std::move(remotes); }
    void SetDefaultValue();

    // Parsing has finished.
    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] bool RemoteConfigReady() const;
    [[nodiscard]] bool IsMediationOpen() const;

    // The option string under `key`, parsed; empty until a source is selected and ready.
    [[nodiscard]] OptionDict GetOpts(const std::string& key) const;
    [[nodiscard]] static int GetOptAsInt(const OptionDict* opts, const std::string& key, int defaultValue);
    [[nodiscard]] static std::string GetOptAsString(const OptionDict* opts, const std::string& key,
                                                    const std::string& defaultValue);
    [[nodiscard]] static double GetOptAsDoublt(const OptionDict* opts, const std::string& key,
                                               int defaultValue);
    [[nodiscard]] static int GetOptAsInt(const OptionDict& opts, const std::string& key, int defaultValue) {
        return GetOptAsInt(&opts, key, defaultValue);
    }
    [[nodiscard]] static std::string GetOptAsString(const OptionDict& opts, const std::string& key,
                                                    const std::string& defaultValue) {
        return GetOptAsString(&opts, key, defaultValue);
    }
    [[nodiscard]] static double GetOptAsDoublt(const OptionDict& opts, const std::string& key,
                                               int defaultValue) {
        return GetOptAsDoublt(&opts, key, defaultValue);
    }

    [[nodiscard]] static OptionDict ParserParams2Dict(const std::string& text);
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> ParserParams(
        const std::string& text);

    // Whole top-level values through the source's typed getters; `defaultValue` until it is ready or
    // when the getter fails (logged as a warning).
    [[nodiscard]] double DoubleValue(const std::string& key, double defaultValue) const;
    [[nodiscard]] int IntVal(const std::string& key, int defaultValue) const;
    [[nodiscard]] bool BoolValue(const std::string& key, bool defaultValue) const;
    [[nodiscard]] std::string StringValue(const std::string& key, const std::string& defaultValue) const;

  private:
    engine::Routine InitRoutine();
    void SelectConfiguredSource();
    void ParseConfig();
    void ParseProviderList(const std::string& key, std::vector<std::string>& into) const;

    bool ready_ = false;
};

}  // namespace pz
