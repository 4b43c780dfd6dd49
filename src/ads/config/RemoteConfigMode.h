#pragma once
// The configuration source the ad library uses in this app, copied from its settings asset at start-up
// (the ad core's REMOTECONFIG_MODE). It belongs to the app so one test's mode does not leak into the next.

#include "ads/config/RemoteMode.h"

namespace pz {

class RemoteConfigMode {
  public:
    // Engine until the settings asset says otherwise.
    [[nodiscard]] static RemoteMode Get();
    static void Set(RemoteMode mode);
};

}  // namespace pz
