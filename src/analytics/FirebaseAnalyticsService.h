#pragma once
// What the game asks of Firebase Analytics.

#include <string>

#include "analytics/AnalyticsAbstract.h"

namespace pz {

class FirebaseAnalyticsService {
  public:
    virtual ~FirebaseAnalyticsService() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName, double value) = 0;
    // String parameters, in order.
    virtual void LogEvent(const std::string& name, const EventParams& parameters) = 0;
};

}  // namespace pz
