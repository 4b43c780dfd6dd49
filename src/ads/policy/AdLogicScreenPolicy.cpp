/*
 * Connects the screens' ad policy to AdLogicManager by forwarding each call, which does nothing
 * when there is no manager instance. Install has to run before the screens' calls can arrive here.
 */
#include "ads/policy/AdLogicScreenPolicy.h"

#include <memory>

#include "ads/policy/AdLogicManager.h"
#include "ads/policy/AdSdkScreenRequests.h"

namespace pz {

void AdLogicScreenPolicy::Init(engine::Node* adCanvas, NotificationsOn notificationsOn) {
    if (auto* manager = AdLogicManager::Instance()) manager->Init(adCanvas, std::move(notificationsOn));
}

void AdLogicScreenPolicy::ShowUpgradeDialog() {
    if (auto* manager = AdLogicManager::Instance()) manager->ShowUpgradeDialog();
}

void AdLogicScreenPolicy::ShowQuit() {
    if (auto* manager = AdLogicManager::Instance()) manager->ShowQuit();
}

void AdLogicScreenPolicy::Install() {
    screens::AdPolicy::Install(std::make_shared<AdLogicScreenPolicy>());
    // One object implements both request interfaces, so it is shared between the two installs.
    auto requests = std::make_shared<AdSdkScreenRequests>();
    screens::AdSdkRequests::Install(requests);
    screens::RewardedVideoAds::Install(requests);
}

}  // namespace pz
