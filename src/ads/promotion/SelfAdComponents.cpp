#include "ads/promotion/SelfAdComponents.h"

#include <nlohmann/json.hpp>

#include "ads/promotion/SelfAdInterstitial.h"
#include "ads/promotion/SelfAdQuitDialog.h"
#include "ads/promotion/UIGiftIcon.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/TemplateFields.h"
#include "screens/dialogs/DialogTemplate.h"

namespace pz {

void SelfAdComponents::Register() {
    using engine::PrefabLoader;
    using json = nlohmann::json;
    PrefabLoader::Register("UIGiftIcon", [](engine::Node& n, const json& fields) {
        auto* icon = n.AddComponent<UIGiftIcon>();
        icon->oneTime = engine::TemplateFields::Bool(fields, "oneTime", icon->oneTime);
        icon->refreshSeconds = engine::TemplateFields::Int(fields, "refreshSeconds", icon->refreshSeconds);
    });
    PrefabLoader::Register("SelfAdInterstitial",
                           [](engine::Node& n, const json&) { n.AddComponent<SelfAdInterstitial>(); });
    PrefabLoader::Register("SelfAdQuitDialog",
                           [](engine::Node& n, const json&) { n.AddComponent<SelfAdQuitDialog>(); });
}

void SelfAdComponents::AttachViews(engine::Node& canvasAd) {
    for (const char* name : {SelfAdInterstitial::kName, SelfAdQuitDialog::kName}) {
        if (canvasAd.Find(name)) continue;
        if (engine::Node* view = screens::DialogTemplate::Instantiate(canvasAd, name)) view->SetActive(false);
    }
}

}  // namespace pz
