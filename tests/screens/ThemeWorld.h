#pragma once
// The whole game headless (screen router, loading, game screen, theme dialog) on a temporary data
// folder with a fixed clock, for the theme tests. Records stored before Start() are what an earlier
// session left; the test steps frames by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerWorld.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/PrefsStore.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "flow/DatabaseReader.h"
#include "screens/ScreenComponents.h"
#include "screens/UIControl.h"
#include "screens/dialogs/CurrentTopDialog.h"
#include "screens/dialogs/UIThemeItem.h"
#include "screens/dialogs/UITipTheme.h"
#include "support/TempDir.h"

namespace theme_test {

constexpr float kFrame = 1.f / 60.f;

class ThemeWorld {
  public:
    // A record in place before the game starts.
    void Store(const std::string& key, const std::string& value) { stored_.emplace_back(key, value); }

    void Start() {
        engine::AppOptions options;
        options.dataDir = dir_.path();
        options.now = engine::DateTime{2027, 1, 15, 10, 0, 0};
        options.seed = 7;
        options.language = "en";
        options.screen.width = 720;
        options.screen.height = 1280;
        app_ = std::make_unique<engine::App>(std::move(options));
        for (const auto& [key, value] : stored_) app_->prefs().SetString(key, value);
        app_->prefs().Save();
        screens::ScreenComponents::Register();
        const auto& resources = app_->Service<engine::Resources>();
        flow::DatabaseReader::Create(*app_, resources.assetsRoot() / flow::DatabaseReader::kPackagedFile);
        ASSERT_NE(app_->Service<engine::PrefabLoader>().Instantiate("Prefabs/UIControl"), nullptr);
        Frames(150);  // loading and the first deal
        ASSERT_NE(Theme(), nullptr) << "the theme dialog was not built";
    }

    void Frames(int n) { app_->StepFrames(n, kFrame); }
    engine::App& app() { return *app_; }
    screens::UIControl& router() { return *screens::UIControl::gUIControl(); }
    screens::UITipTheme* Theme() { return dynamic_cast<screens::UITipTheme*>(router().uiTipTheme.Get()); }
    screens::UIThemeItem& Item(int number) { return *Theme()->Item(number - 1); }
    // Opens the theme dialog as the theme button does and lets its show finish.
    void OpenThemes() {
        router().ShowTipTheme(true);
        Frames(40);
    }
    // The dialog open on top of all, by its node name ("" when the game screen is on top).
    std::string TopName() {
        screens::PzView* top = screens::CurrentTopDialog::Instance().mCurrentTopDialog.Get();
        return top ? top->node().name() : std::string("none");
    }
    // Presses the button at `path` below `root` when it can be pressed now, as a tap would.
    static bool PressButton(engine::Node* root, std::string_view path) {
        engine::Node* n = root ? root->Find(path) : nullptr;
        auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
        if (!button || !n->activeInHierarchy() || !button->interactable) return false;
        button->Press();
        return true;
    }
    // The button of one look ("Lock", "UnLock") of theme `number`.
    bool Press(int number, std::string_view look) { return PressButton(&Item(number).node(), look); }
    // The open pop-up of that name under the floating layer, or none.
    engine::Node* PopUp(std::string_view name) {
        engine::Node* layer = router().canvasFloat.Get();
        engine::Node* found = layer ? layer->Find(name) : nullptr;
        return found && found->activeInHierarchy() && !found->isDestroying() ? found : nullptr;
    }

  private:
    testing_support::TempDir dir_;
    std::vector<std::pair<std::string, std::string>> stored_;
    std::unique_ptr<engine::App> app_;
};

}  // namespace theme_test
