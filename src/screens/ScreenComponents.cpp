/*
 * Connects component names in JSON templates to functions that add the component to a node and
 * fill in its fields. Register enters them all in the prefab loader, so it has to run before
 * templates using these names are loaded. Plain values are copied at once. Fields that point at
 * other nodes hold paths, which are read at once but resolved in steps deferred through the
 * PrefabContext. Those steps hold weak references to the template root and the component, and do
 * nothing harmful if either has gone by then.
 */
#include "screens/ScreenComponents.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/TemplateFields.h"
#include "engine/tween/TweenAnimation.h"
#include "screens/BgParentAdapting.h"
#include "screens/FullScreenSprite.h"
#include "screens/FullScreenTextureTile.h"
#include "screens/LocalizedText.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UIIncText.h"
#include "screens/UILoadingScene.h"
#include "screens/WideScreenAdaptation.h"
#include "screens/dialogs/FitInParent.h"
#include "screens/dialogs/PzAdBreak.h"
#include "screens/dialogs/PzMessageDialog.h"
#include "screens/dialogs/PzQuitWindow.h"
#include "screens/dialogs/ToggleGraphic.h"
#include "screens/dialogs/ToggleGroupExtension.h"
#include "screens/dialogs/UIButton.h"
#include "screens/dialogs/UIDailyItem.h"
#include "screens/dialogs/UIFloatDialog.h"
#include "screens/dialogs/UITipGame.h"
#include "screens/dialogs/UITipGetCoins.h"
#include "screens/dialogs/UITipGetGift.h"
#include "screens/dialogs/UITipLanguage.h"
#include "screens/dialogs/UITipNoMoreMove.h"
#include "screens/dialogs/UITipOption.h"
#include "screens/dialogs/UITipRate.h"
#include "screens/dialogs/UITipStatistics.h"
#include "screens/dialogs/UITipStatisticsSure.h"
#include "screens/dialogs/UITipVideoOpen.h"
#include "screens/dialogs/UIThemeItem.h"
#include "screens/dialogs/UITipNewSkin.h"
#include "screens/dialogs/UITipNewSkinVideoGet.h"
#include "screens/dialogs/UITipTheme.h"
#include "screens/dialogs/UITipThemeAbout.h"
#include "screens/dialogs/UITipVideoUnavailable.h"
#include "screens/dialogs/UITipDaily.h"
#include "screens/dialogs/UITipDailyGift.h"
#include "screens/dialogs/UITipDailyGuide.h"
#include "screens/dialogs/UITipWin.h"

namespace screens {
namespace {

using json = nlohmann::json;
using engine::Node;
using engine::PrefabContext;
using F = engine::TemplateFields;

// Deferred steps outlive the context of a nested template, so they resolve paths from its root.
Node* FindFrom(const engine::WeakRef<Node>& root, const std::string& path) {
    Node* r = root.Get();
    if (!r) return nullptr;
    // Both "" and "." mean the root itself here; ReadAnims filters out "" beforehand because it
    // gives it another meaning.
    return path.empty() || path == "." ? r : r->Find(path);
}

std::vector<std::string> Paths(const json& fields, std::string_view key) {
    std::vector<std::string> paths;
    // A missing key or a value that is not an array gives an empty list. Entries that are not
    // strings become "", so ["A", 5, "B"] keeps three places.
    if (const json* list = F::Find(fields, key); list && list->is_array())
        for (const json& entry : *list) paths.push_back(entry.is_string() ? entry.get<std::string>() : "");
    return paths;
}

// "anims": node paths of the tween pieces in show order; "" keeps an empty entry.
void ReadAnims(UIDialog& dialog, const json& fields, PrefabContext& context) {
    // The lambda owns copies of the source name and the paths, since `fields` and `context` are
    // only borrowed for this call.
    context.Defer([root = context.root().Weak(), source = context.source(), weak = dialog.Weak<UIDialog>(),
                   paths = Paths(fields, "anims")] {
        UIDialog* d = weak.Get();
        if (!d) return;
        for (const std::string& path : paths) {
            // An empty path skips the lookup, which would otherwise answer the root node.
            Node* n = path.empty() ? nullptr : FindFrom(root, path);
            auto* piece = n ? n->GetComponent<engine::TweenAnimation>() : nullptr;
            // Only a path that was actually given warns; an empty one is a deliberate gap.
            if (!path.empty() && !piece)
                engine::Log::Warning(source + ": no tween piece at \"" + path + "\"");
            // A piece that was not found still takes its place as an empty reference. With "A",
            // "Gone", "B" the third piece stays at index 2, so the code using anims must check
            // each reference.
            d->anims.push_back(piece ? piece->Weak<engine::TweenAnimation>()
                                     : engine::WeakRef<engine::TweenAnimation>{});
        }
    });
}

// For dialogs whose template fields are just "anims". T must derive from UIDialog, as ReadAnims
// takes it by that base.
template <class T>
void AddDialog(Node& n, const json& fields, PrefabContext& context) {
    ReadAnims(*n.AddComponent<T>(), fields, context);
}

// T must derive from UIFloatDialog: the concrete type is created, then wired through the base. The
// default argument lets the plain dialog be registered as AddFloatDialog<>.
template <class T = UIFloatDialog>
void AddFloatDialog(Node& n, const json& fields, PrefabContext& context) {
    UIFloatDialog* dialog = n.AddComponent<T>();
    ReadAnims(*dialog, fields, context);
    // A second deferred step, separate from the one for the anims, so the buttons are wired even
    // when the "anims" list is empty.
    context.Defer([root = context.root().Weak(), weak = dialog->Weak<UIFloatDialog>(),
                   paths = Paths(fields, "closeButtons")] {
        UIFloatDialog* d = weak.Get();
        if (!d) return;
        std::vector<UIButton*> buttons;
        for (const std::string& path : paths)
            if (Node* b = FindFrom(root, path)) buttons.push_back(b->GetComponent<UIButton>());
        // Paths without a node are left out, but a node without a UIButton adds a null entry. The
        // call is made even when the list is empty.
        d->SetCloseButtons(buttons);
    });
}

void AddTweenAnimation(Node& n, const json& fields) {
    // The whole field object goes to the tween, which picks out its own keys.
    n.AddComponent<engine::TweenAnimation>()->LoadJson(fields);
}

void AddWideScreen(Node& n, const json& fields, PrefabContext& context) {
    auto* wide = n.AddComponent<WideScreenAdaptation>();
    // The path lists are read now, while `fields` is valid; the nodes are looked up later.
    context.Defer([root = context.root().Weak(), weak = wide->Weak<WideScreenAdaptation>(),
                   buttons = Paths(fields, "buttonObjects"), slots = Paths(fields, "slotObjects")] {
        WideScreenAdaptation* w = weak.Get();
        if (!w) return;
        // Missing nodes are skipped without a gap or a warning, unlike anims: "A", "Gone", "B"
        // leaves two entries, with B second.
        for (const auto& path : buttons)
            if (Node* b = FindFrom(root, path)) w->buttonObjects.push_back(b->Weak());
        for (const auto& path : slots)
            if (Node* s = FindFrom(root, path)) w->slotObjects.push_back(s->Weak());
    });
}

// T needs only the two public flags; the full-screen components share no base class beyond
// engine::Component.
template <class T>
void AddFullScreen(Node& n, const json& fields) {
    auto* fit = n.AddComponent<T>();
    // The automatic fit happens once, on first enabling, so changing a flag after that has no
    // effect unless Fit is called again.
    fit->matchHeight = F::Bool(fields, "matchHeight", true);
    fit->matchSafeArea = F::Bool(fields, "matchSafeArea", true);
}

// The game menu, options, language, statistics, rating, no-more-moves and notice pop-ups, and the
// in-house library's quit window, ad-break notice and message dialog.
void RegisterPopUps() {
    using engine::PrefabLoader;
    // Dialogs register functions that take the context, because they defer their path lookups.
    // Components without paths use the shorter form with node and fields.
    PrefabLoader::Register("UITipGame", AddFloatDialog<UITipGame>);
    PrefabLoader::Register("UITipOption", AddFloatDialog<UITipOption>);
    PrefabLoader::Register("UITipLanguage", AddFloatDialog<UITipLanguage>);
    PrefabLoader::Register("UITipStatistics", AddFloatDialog<UITipStatistics>);
    PrefabLoader::Register("UITipStatisticsSure", AddFloatDialog<UITipStatisticsSure>);
    PrefabLoader::Register("UITipRate", AddFloatDialog<UITipRate>);
    PrefabLoader::Register("UITipNoMoreMove", AddFloatDialog<UITipNoMoreMove>);
    PrefabLoader::Register("UITipGetGift", AddFloatDialog<UITipGetGift>);
    PrefabLoader::Register("UITipGetCoins", AddFloatDialog<UITipGetCoins>);
    PrefabLoader::Register("UITipVideoOpen", AddFloatDialog<UITipVideoOpen>);
    // The fields are ignored, so "anims" or "closeButtons" in these templates would have no
    // effect.
    PrefabLoader::Register("PzQuitWindow", [](Node& n, const json&) { n.AddComponent<PzQuitWindow>(); });
    PrefabLoader::Register("PzAdBreak", [](Node& n, const json&) { n.AddComponent<PzAdBreak>(); });
    PrefabLoader::Register("PzMessageDialog", [](Node& n, const json&) { n.AddComponent<PzMessageDialog>(); });
    PrefabLoader::Register("ToggleGraphic", [](Node& n, const json&) { n.AddComponent<ToggleGraphic>(); });
    PrefabLoader::Register("FitInParent", [](Node& n, const json& fields) {
        auto* fit = n.AddComponent<FitInParent>();
        // The component's own initial value serves as the default, so it is kept in one place and
        // a template names only what it changes.
        fit->margin = F::Float(fields, "margin", fit->margin);
        fit->shrinkHeight = F::Bool(fields, "shrinkHeight", fit->shrinkHeight);
        fit->minHeight = F::Float(fields, "minHeight", fit->minHeight);
    });
}

// The theme dialog, its items and the theme pop-ups.
void RegisterThemeDialogs() {
    using engine::PrefabLoader;
    PrefabLoader::Register("UITipTheme", AddFloatDialog<UITipTheme>);
    // The item takes no template fields, unlike the dialogs around it.
    PrefabLoader::Register("UIThemeItem", [](Node& n, const json&) { n.AddComponent<UIThemeItem>(); });
    PrefabLoader::Register("UITipNewSkin", AddFloatDialog<UITipNewSkin>);
    PrefabLoader::Register("UITipNewSkinVideoGet", AddFloatDialog<UITipNewSkinVideoGet>);
    PrefabLoader::Register("UITipThemeAbout", AddFloatDialog<UITipThemeAbout>);
    PrefabLoader::Register("UITipVideoUnavailable", AddFloatDialog<UITipVideoUnavailable>);
}

}  // namespace

// A new component needs an entry here or in one of the three grouped helpers called below. The
// string must match the name used in the templates exactly.
void ScreenComponents::Register() {
    using engine::PrefabLoader;
    PrefabLoader::Register("TweenAnimation", AddTweenAnimation);
    PrefabLoader::Register("UIButton", [](Node& n, const json& fields) {
        n.AddComponent<UIButton>()->interactable = F::Bool(fields, "interactable", true);
    });
    PrefabLoader::Register("UIDialog", AddDialog<UIDialog>);
    PrefabLoader::Register("UIFloatDialog", AddFloatDialog<>);
    // Registered through AddDialog, so this screen gets its anims but no close buttons from the
    // template.
    PrefabLoader::Register("UIGame", AddDialog<UIGame>);
    PrefabLoader::Register("UIControl", [](Node& n, const json&) { n.AddComponent<UIControl>(); });
    PrefabLoader::Register("UILoadingScene", [](Node& n, const json&) { n.AddComponent<UILoadingScene>(); });
    PrefabLoader::Register("ToggleGroupExtension",
                           [](Node& n, const json&) { n.AddComponent<ToggleGroupExtension>(); });
    PrefabLoader::Register("LocalizedText", [](Node& n, const json& fields) {
        // With an empty key Refresh returns early and the label keeps the template's wording.
        n.AddComponent<LocalizedText>()->key = F::String(fields, "key");
    });
    PrefabLoader::Register("WideScreenAdaptation", AddWideScreen);
    PrefabLoader::Register("BgParentAdapting",
                           [](Node& n, const json&) { n.AddComponent<BgParentAdapting>(); });
    RegisterPopUps();
    PrefabLoader::Register("FullScreenSprite", AddFullScreen<FullScreenSprite>);
    PrefabLoader::Register("FullScreenTextureTile", AddFullScreen<FullScreenTextureTile>);
    RegisterThemeDialogs();
    RegisterWinAndDaily();
}

// ---- the win dialog and the daily challenges

void ScreenComponents::RegisterWinAndDaily() {
    using engine::PrefabLoader;
    PrefabLoader::Register("UIIncText", [](Node& n, const json& fields) {
        // Only the exact text "time" selects the time form; a value such as "Time" falls back to
        // numeric without a warning.
        n.AddComponent<UIIncText>()->textType =
            F::String(fields, "textType") == "time" ? UIIncText::Types::time : UIIncText::Types::numeric;
    });
    // These dialogs also take "anims" and "closeButtons", through the same deferred steps as the
    // other floating dialogs.
    PrefabLoader::Register("UITipWin", AddFloatDialog<UITipWin>);
    PrefabLoader::Register("UITipDaily", AddFloatDialog<UITipDaily>);
    PrefabLoader::Register("UIDailyItem", [](Node& n, const json&) { n.AddComponent<UIDailyItem>(); });
    PrefabLoader::Register("UITipDailyGift", AddFloatDialog<UITipDailyGift>);
    PrefabLoader::Register("UITipDailyGuide", AddFloatDialog<UITipDailyGuide>);
}

}  // namespace screens
