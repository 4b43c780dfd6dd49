#pragma once
// What the game asks of the attribution service.

#include <string>

#include "analytics/AnalyticsAbstract.h"

namespace pz {

class AppsFlyerService {
  public:
    virtual ~AppsFlyerService() = default;
    virtual void InitSDK(const std::string& devKey, const std::string& appId) = 0;
    virtual void SetIsDebug(bool debug) = 0;
    virtual void StartSDK() = 0;
    virtual void SendEvent(const std::string& name, const EventParams& attributes) = 0;
};

}  // namespace pz
