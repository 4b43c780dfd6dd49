/*
 * Splits the ad policy's calls in two: the promotion's own ad item and quit campaign are answered
 * here, and the rest is passed on to the wrapped modules.
 */
#include "ads/promotion/SelfAdModules.h"

#include "ads/promotion/PackageInstalledUtils.h"
#include "ads/promotion/SelfAdQuitDialog.h"
#include "ads/promotion/SelfAdWrapper.h"
#include "engine/Node.h"

namespace pz {

// With no wrapped modules, one static base instance, built on first use, answers for all callers.
AdLogicModules& SelfAdModules::Others() {
    static AdLogicModules logging;  // stateless: only logs
    return others_ ? *others_ : logging;
}

void SelfAdModules::InitAnalytics(const std::vector<std::string>& providers) {
    Others().InitAnalytics(providers);
}

void SelfAdModules::InitNotifications(NotificationsOn notificationsOn) {
    Others().InitNotifications(std::move(notificationsOn));
}

void SelfAdModules::ShowGDPRDialog(engine::Node& canvas) {
    Others().ShowGDPRDialog(canvas);
}

std::shared_ptr<AdBase> SelfAdModules::CreateSelfAdItem() {
    return std::make_shared<SelfAdWrapper>();
}

// Returns false, with nothing changed, when the canvas has no quit dialog or the campaign is null.
bool SelfAdModules::ShowQuitCampaign(engine::Node& canvas, const std::shared_ptr<SelfAdCampaign>& campaign) {
    engine::Node* child = canvas.Find(SelfAdQuitDialog::kName);
    auto* dialog = child ? child->GetComponent<SelfAdQuitDialog>() : nullptr;
    if (!dialog || !campaign) return false;
    // Set before the dialog is shown, because ShowQuitDialog takes the picture's path from it.
    dialog->adUnit = campaign;
    dialog->ShowQuitDialog();
    return true;
}

void SelfAdModules::Install(std::shared_ptr<AdLogicModules> others) {
    PackageInstalledUtils::Init(std::make_shared<DesktopPlatformUtils>());
    AdLogicModules::Install(std::make_shared<SelfAdModules>(std::move(others)));
}

}  // namespace pz
