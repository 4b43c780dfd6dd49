#pragma once
// The Firebase Analytics provider. Firebase's event names take no ":", so the colon-joined ad and
// game events never reach it.

#include <memory>

#include "analytics/AnalyticsAbstract.h"
#include "analytics/FirebaseAnalyticsService.h"

namespace pz {

class FirebaseAnalytics : public AnalyticsAbstract {
  public:
    // On this app's desktop service; `available` is the Firebase dependency check.
    explicit FirebaseAnalytics(bool available);
    FirebaseAnalytics(std::shared_ptr<FirebaseAnalyticsService> service, bool available);

    void Init() override;
    void OnEvent(const std::string& name) override;
    void OnEvent(const std::string& name, float value) override;
    void OnEvent(const std::string& name, const EventParams& values) override;
    void OnAdEvent(const std::string& adForm, const std::string& adAction,
                   const std::string& adType) override;
    void OnRecommendEvent(const std::string& name, const std::string& value) override;
    // The service's purchase event; empty strings are left out.
    void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                         const std::string& receipt) override;
    [[nodiscard]] Mode GetMode() const override { return Mode::Firebase; }
    [[nodiscard]] std::string Name() const override { return "FirebaseAnalytics"; }

  private:
    [[nodiscard]] bool Sends(const std::string& name) const;

    std::shared_ptr<FirebaseAnalyticsService> service_;
    bool available_;
};

}  // namespace pz
