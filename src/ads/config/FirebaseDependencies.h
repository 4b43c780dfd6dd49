#pragma once
// The Firebase dependency check on the desktop: the services count as available only when the
// library's settings name a Firebase-style remote config endpoint.

#include <optional>

#include "ads/config/PzSdkSettings.h"

namespace pz {

enum class DependencyStatus { Available, UnavailableOther };

class FirebaseDependencies {
  public:
    [[nodiscard]] static DependencyStatus Check(const std::optional<PzSdkSettings>& settings);
};

}  // namespace pz
