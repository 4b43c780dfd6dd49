#pragma once
// Which promoted apps are installed already. This app always is; an installed app is remembered for
// the run, an app not installed is asked again (it may be installed from the store meanwhile).
// The state belongs to the current app.

#include <memory>
#include <string>
#include <vector>

#include "ads/promotion/PlatformUtilsAbstract.h"

namespace pz {

class PackageInstalledUtils {
  public:
    // This app's own package id.
    static const std::string& OwnPackageId();

    static void Init(std::shared_ptr<PlatformUtilsAbstract> platform);
    [[nodiscard]] static bool IsInstalled(const std::string& packageId);
    // The packages known to be installed.
    [[nodiscard]] static std::vector<std::string> allInstalledPackages();
};

}  // namespace pz
