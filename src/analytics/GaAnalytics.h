#pragma once
// The GameAnalytics provider: design events (ad and game events joined with colons), progression
// events for levels, business events and the three custom dimensions.

#include <memory>

#include "analytics/AnalyticsAbstract.h"
#include "analytics/GameAnalyticsService.h"

namespace pz {

class GaAnalytics : public AnalyticsAbstract {
  public:
    // On this app's desktop service.
    GaAnalytics();
    explicit GaAnalytics(std::shared_ptr<GameAnalyticsService> service);

    void Init() override;
    void StartLevel(const std::string& level01, const std::string& level02) override;
    void FinishLevel(const std::string& level01, const std::string& level02, int score) override;
    void FinishLevel(const std::string& level01, const std::string& level02) override;
    void FailLevel(const std::string& level01, const std::string& level02) override;
    void OnEvent(const std::string& name) override;
    void OnEvent(const std::string& name, float value) override;
    // The id is the name followed by ":" and each non-empty value, at most four of them.
    void OnEvent(const std::string& name, const EventParams& values) override;
    void OnAdEvent(const std::string& adForm, const std::string& adAction,
                   const std::string& adType) override;
    void OnRecommendEvent(const std::string& name, const std::string& value) override;
    void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                         const std::string& receipt) override;
    void SetCustomDimension01(const std::string& s) override;
    void SetCustomDimension02(const std::string& s) override;
    void SetCustomDimension03(const std::string& s) override;
    [[nodiscard]] Mode GetMode() const override { return Mode::GA; }
    [[nodiscard]] std::string Name() const override { return "GaAnalytics"; }

  private:
    std::shared_ptr<GameAnalyticsService> service_;
};

}  // namespace pz
