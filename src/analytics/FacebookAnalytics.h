#pragma once
// The Facebook app events provider. Number events sent before the service is up wait in a cache
// and go out, in order and once, when it comes up; map events are not cached.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsAbstract.h"
#include "analytics/FacebookAppEventsService.h"

namespace pz {

class FacebookAnalytics : public AnalyticsAbstract {
  public:
    // On this app's desktop service.
    FacebookAnalytics();
    explicit FacebookAnalytics(std::shared_ptr<FacebookAppEventsService> service);
    ~FacebookAnalytics() override;

    void Init() override;
    void OnEvent(const std::string& name) override;
    void OnEvent(const std::string& name, float value) override;
    void OnEvent(const std::string& name, const EventParams& values) override;
    [[nodiscard]] Mode GetMode() const override { return Mode::Facebook; }
    [[nodiscard]] std::string Name() const override { return "FacebookAnalytics"; }

    [[nodiscard]] const std::vector<std::pair<std::string, float>>& EvnetCache() const { return cache_; }

  private:
    void Activate();
    void ReSendCacheEvent();

    std::shared_ptr<FacebookAppEventsService> service_;
    std::vector<std::pair<std::string, float>> cache_;
    // Cleared when the provider dies, so a late answer of the service finds nobody.
    std::shared_ptr<FacebookAnalytics*> self_;
};

}  // namespace pz
