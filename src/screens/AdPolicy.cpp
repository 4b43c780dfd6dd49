/*
 * Supplies the fallback ad policy and the per-app slot that overrides it. Install moves a shared
 * pointer into a service of the current app, and Current looks there on each call. The fallback's
 * Init and ShowUpgradeDialog only log, while ShowQuit still reaches the quit window.
 */
#include "screens/AdPolicy.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "screens/UIControl.h"

namespace screens {
namespace {

struct InstalledPolicy {
    std::shared_ptr<AdPolicy> policy;
};

AdPolicy& LoggingPolicy() {
    static AdPolicy policy;  // stateless, so one for every app is fine
    return policy;
}

}  // namespace

void AdPolicy::Init(engine::Node* /*adCanvas*/, NotificationsOn /*notificationsOn*/) {
    engine::Log::Info("ad policy not installed: the in-house library is not started");
}

void AdPolicy::ShowUpgradeDialog() {
    engine::Log::Info("ad policy not installed: no upgrade dialog");
}

void AdPolicy::ShowQuit() {
    if (UIControl* router = UIControl::gUIControl()) router->ShowQuitWindow();
}

AdPolicy& AdPolicy::Current() {
    engine::App* app = engine::App::Current();
    if (!app) return LoggingPolicy();
    const auto& installed = app->Service<InstalledPolicy>().policy;
    // The reference does not own the policy, so a later Install can end its life.
    return installed ? *installed : LoggingPolicy();
}

void AdPolicy::Install(std::shared_ptr<AdPolicy> policy) {
    if (engine::App* app = engine::App::Current()) app->Service<InstalledPolicy>().policy = std::move(policy);
}

}  // namespace screens
