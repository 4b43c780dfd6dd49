/*
 * Connects the promotion to the engine in three steps that share no state of their own. Register
 * gives the prefab loader a factory for each component name, AttachViews puts the two full-screen
 * views on the ads canvas, and Dump reads whatever is in the scene at that moment. What Dump
 * reports therefore comes straight from the live components, their campaigns and the runtime
 * sprite service.
 */
#include "ads/promotion/SelfAdComponents.h"

#include <nlohmann/json.hpp>

#include "ads/promotion/SelfAd.h"
#include "ads/promotion/SelfAdInterstitial.h"
#include "ads/promotion/SelfAdQuitDialog.h"
#include "ads/promotion/UIGiftIcon.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/render/RuntimeSprites.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/TemplateFields.h"
#include "engine/ui/Image.h"
#include "screens/dialogs/DialogTemplate.h"

namespace pz {

void SelfAdComponents::Register() {
    using engine::PrefabLoader;
    using json = nlohmann::json;
    // The component's own values (false and 0 on a new icon) go in as the last argument, so the
    // defaults stay in UIGiftIcon.h alone.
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
        // A view already found by name is kept, with its campaign and its bound widgets, so a
        // repeated call adds no second copy.
        if (canvasAd.Find(name)) continue;
        if (engine::Node* view = screens::DialogTemplate::Instantiate(canvasAd, name)) view->SetActive(false);
    }
}

namespace {

// Whether the image shows a picture that has arrived.
bool ShowsPicture(const engine::Image* image, engine::App& app) {
    // Being visible is not enough: the sprite must come from the runtime atlas and be registered
    // there now. An image on another atlas, or one whose picture was released, gives false.
    return image && image->node().activeInHierarchy() && image->atlas() == engine::RuntimeSprites::kAtlas &&
           app.Service<engine::RuntimeSprites>().Find(image->sprite()) != nullptr;
}

int LoadedCount(const SelfAdCampaign::Assets& assets) {
    int loaded = 0;
    for (const auto& asset : assets) loaded += asset->isLoaded ? 1 : 0;
    return loaded;
}

// A closed view keeps its adUnit, so "campaign" can name an app while "shown" is false. It is an
// empty string when no campaign was set.
nlohmann::json ViewDump(const SelfAdView& view, const engine::Image* image, engine::App& app) {
    return {{"path", view.node().Path()},
            {"shown", view.node().activeInHierarchy()},
            {"campaign", view.adUnit ? view.adUnit->id : ""},
            {"picture", ShowsPicture(image, app)}};
}

}  // namespace

nlohmann::json SelfAdComponents::Dump(engine::App& app) {
    nlohmann::json out = nlohmann::json::object();
    nlohmann::json campaigns = nlohmann::json::array();
    if (const auto* selfAd = app.FindObjectOfType<SelfAd>(true))
        for (const auto& campaign : selfAd->selfAdUnitList)
            campaigns.push_back({{"id", campaign->id},
                                 {"installed", campaign->packageInstalled},
                                 {"picturesLoaded", LoadedCount(campaign->assetsPortrait)},
                                 {"iconsLoaded", LoadedCount(campaign->assetsIcon)}});
    // Written even when there is no SelfAd, as an empty array, so a reader can count on the key.
    out["campaigns"] = std::move(campaigns);
    nlohmann::json views = nlohmann::json::array();
    for (auto* view : app.FindObjectsOfType<SelfAdInterstitial>(true))
        views.push_back(ViewDump(*view, view->uiAdImage.Get(), app));
    for (auto* view : app.FindObjectsOfType<SelfAdQuitDialog>(true))
        views.push_back(ViewDump(*view, view->uiAdImage.Get(), app));
    out["views"] = std::move(views);
    nlohmann::json icons = nlohmann::json::array();
    // "shown" follows uiGiftGo and not the icon's own node, because HideIcon switches off only
    // uiGiftGo.
    for (auto* icon : app.FindObjectsOfType<UIGiftIcon>())
        icons.push_back({{"path", icon->node().Path()},
                         {"shown", icon->uiGiftGo.Get() && icon->uiGiftGo.Get()->activeInHierarchy()},
                         {"campaign", icon->currentCampaign ? icon->currentCampaign->id : ""},
                         {"picture", ShowsPicture(icon->uiGift.Get(), app)}});
    out["giftIcons"] = std::move(icons);
    return out;
}

}  // namespace pz
