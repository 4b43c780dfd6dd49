#pragma once
// What the game asks of Facebook app events.

#include <string>

#include "analytics/AnalyticsAbstract.h"
#include "platform/core/Callback.h"

namespace pz {

class FacebookAppEventsService {
  public:
    virtual ~FacebookAppEventsService() = default;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // `done` hears, later, whether the service came up.
    virtual void Init(Callback<bool> done) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, float valueToSum, const EventParams& parameters) = 0;
};

}  // namespace pz
