#pragma once
// One analytics service behind the fan-out. Every operation does nothing here; a provider overrides
// what its service understands.

#include <string>
#include <utility>
#include <vector>

namespace pz {

// Parameters of an event, in the order the caller gave them (the services see them in that order).
using EventParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsAbstract {
  public:
    enum class Mode { Undefine = 0, Facebook = 1, GA = 2, Firebase = 3, Umeng = 4, Huawei = 5 };

    virtual ~AnalyticsAbstract() = default;

    bool isReady = false;

    virtual void Init() {}
    virtual void StartLevel(const std::string& /*level01*/, const std::string& /*level02*/) {}
    virtual void FinishLevel(const std::string& /*level01*/, const std::string& /*level02*/, int /*score*/) {}
    virtual void FinishLevel(const std::string& /*level01*/, const std::string& /*level02*/) {}
    virtual void FailLevel(const std::string& /*level01*/, const std::string& /*level02*/) {}
    virtual void OnEvent(const std::string& /*name*/) {}
    virtual void OnEvent(const std::string& /*name*/, float /*value*/) {}
    virtual void OnEvent(const std::string& /*name*/, const EventParams& /*values*/) {}
    virtual void OnResume() {}
    virtual void OnPause() {}
    virtual void OnAdEvent(const std::string& /*adForm*/, const std::string& /*adAction*/,
                           const std::string& /*adType*/) {}
    virtual void OnRecommendEvent(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual void OnBusinessEvent(const std::string& /*itemId*/, const std::string& /*currency*/,
                                 int /*amount*/, float /*price*/, const std::string& /*receipt*/) {}
    virtual void SetCustomDimension01(const std::string& /*s*/) {}
    virtual void SetCustomDimension02(const std::string& /*s*/) {}
    virtual void SetCustomDimension03(const std::string& /*s*/) {}
    [[nodiscard]] virtual Mode GetMode() const { return Mode::Undefine; }
    // The provider's name in the start-up log.
    [[nodiscard]] virtual std::string Name() const { return "AnalyticsAbstract"; }
};

}  // namespace pz
