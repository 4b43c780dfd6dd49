/*
 * Answers whether a package is installed by trying the cheapest source first: this app's own id,
 * then the ids already found, then the platform object given to Init. The state is a service of
 * the current app, so without an app just the own id counts as installed.
 */
#include "ads/promotion/PackageInstalledUtils.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/platform/PlatformServices.h"
#include "platform/core/PzLog.h"

#ifndef SOLITAIRE_APP_ID
#define SOLITAIRE_APP_ID "com.pzstudio.Solitaire"
#endif

namespace pz {
namespace {

struct InstalledState {
    std::vector<std::string> allInstalledPackages;
    std::shared_ptr<PlatformUtilsAbstract> platformUtils;
};

// Null when there is no current app; callers must check it.
InstalledState* State() {
    engine::App* app = engine::App::Current();
    return app ? &app->Service<InstalledState>() : nullptr;
}

}  // namespace

bool DesktopPlatformUtils::IsPackageInstalled(const std::string& packageId) {
    engine::App* app = engine::App::Current();
    return app && app->Service<engine::PlatformServices>().IsPackageInstalled(packageId);
}

const std::string& PackageInstalledUtils::OwnPackageId() {
    static const std::string id = SOLITAIRE_APP_ID;
    return id;
}

void PackageInstalledUtils::Init(std::shared_ptr<PlatformUtilsAbstract> platform) {
    if (InstalledState* state = State()) state->platformUtils = std::move(platform);
}

bool PackageInstalledUtils::IsInstalled(const std::string& packageId) {
    if (packageId == OwnPackageId()) return true;
    InstalledState* state = State();
    if (!state) return false;
    auto& known = state->allInstalledPackages;
    if (std::find(known.begin(), known.end(), packageId) != known.end()) return true;
    // Until Init supplies a platform object, ids not yet known count as not installed.
    if (!state->platformUtils) return false;
    const bool installed = state->platformUtils->IsPackageInstalled(packageId);
    PzLog::Info((installed ? "Is Installed : " : "Not Installed : ") + packageId);
    // Just a positive answer is stored, and the search above keeps the list free of duplicates.
    // This app's own id returns earlier and so is not listed.
    if (installed) known.push_back(packageId);
    return installed;
}

std::vector<std::string> PackageInstalledUtils::allInstalledPackages() {
    InstalledState* state = State();
    return state ? state->allInstalledPackages : std::vector<std::string>{};
}

}  // namespace pz
