/*
 * Reports Firebase as available when settings are present and their remote config address is not
 * empty.
 */
#include "ads/config/FirebaseDependencies.h"

namespace pz {

DependencyStatus FirebaseDependencies::Check(const std::optional<PzSdkSettings>& settings) {
    return settings && !settings->firebaseRemoteConfigUrl.empty() ? DependencyStatus::Available
                                                                  : DependencyStatus::UnavailableOther;
}

}  // namespace pz
