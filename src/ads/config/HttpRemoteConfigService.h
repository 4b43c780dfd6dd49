#pragma once
// The remote-config service on the desktop: a Firebase-style endpoint answering
// {"entries": {"key": "value", ...}, "state": "UPDATE"} over HTTPS. An answer 429 throttles fetches
// until its Retry-After has passed. The active and fetched values, the last good fetch's time and the
// throttle's end are kept in the data folder, so the cache expiry and the throttle hold across launches.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ads/config/RemoteConfigService.h"

namespace engine {
class App;
struct WebResponse;
}  // namespace engine

namespace pz {

class HttpRemoteConfigService : public RemoteConfigService,
                                public std::enable_shared_from_this<HttpRemoteConfigService> {
  public:
    static constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;
    static constexpr std::int64_t kDefaultThrottleSeconds = 60;
    static constexpr std::int64_t kLongestThrottleSeconds = 24 * 3600;
    static constexpr const char* kStateFile = "PzSdk/remote_config.json";

    HttpRemoteConfigService(engine::App& app, std::string url);

    void SetDefaultsAsync(Map defaults, std::function<void()> done) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskState)> done) override;
    void ActivateAsync(std::function<void(bool)> done) override;
    [[nodiscard]] ConfigInfo Info() const override { return info_; }
    [[nodiscard]] std::vector<std::string> Keys() const override;
    [[nodiscard]] ConfigValue GetValue(const std::string& key) const override;

    // The entries of an answer, or none with the reason.
    [[nodiscard]] static std::optional<Map> ParseEntries(const std::string& text, std::string& why);

  private:
    void OnAnswer(const engine::WebResponse& response, const std::function<void(TaskState)>& done);
    void Finish(LastFetchStatus status, FetchFailureReason reason,
                const std::function<void(TaskState)>& done);
    [[nodiscard]] std::int64_t Now() const;
    [[nodiscard]] std::filesystem::path StatePath() const;
    void LoadState();
    void SaveState() const;
    void Post(std::function<void()> task) const;

    engine::App& app_;
    std::string url_;
    Map defaults_;
    Map fetched_;
    Map active_;
    ConfigInfo info_;
    bool fetching_ = false;
};

}  // namespace pz
