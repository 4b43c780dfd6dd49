#include "app/GameScene.h"

#include "ads/policy/AdLogicScreenPolicy.h"
#include "ads/promotion/SelfAdComponents.h"
#include "ads/promotion/SelfAdModules.h"
#include "ads/sim/SimulatedAdNetwork.h"
#include "app/TableHarness.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "flow/DatabaseReader.h"
#include "flow/DeviceOrientationChange.h"
#include "flow/MyOrientation.h"
#include "screens/DemoScript.h"
#include "screens/ScreenComponents.h"
#include "screens/ShowFPS.h"
#include "screens/UIGame.h"

namespace app {

GameScene::GameScene(engine::App& app, const std::string& adsSim)
    : app_(app), harness_(std::make_unique<TableHarness>(app)) {
    screens::ScreenComponents::Register();
    // Before the screens exist: the loading screen starts the library through it.
    pz::AdLogicScreenPolicy::Install();
    InstallAdNetwork(adsSim);
    pz::SelfAdComponents::Register();
    pz::SelfAdModules::Install();
    const auto& resources = app.Service<engine::Resources>();
    flow::DatabaseReader::Create(app, resources.assetsRoot() / flow::DatabaseReader::kPackagedFile);
    if (!app.Service<engine::PrefabLoader>().Instantiate("Prefabs/UIControl")) {
        engine::Log::Error("game scene: the screen router's template is missing");
        return;
    }
    // The promotion's views wait hidden on the ads canvas, where the ad code looks for them by name.
    if (engine::Node* canvasAd = app.FindByPath("UIControl/CanvasAd")) pz::SelfAdComponents::AttachViews(*canvasAd);
    WatchOrientation();
    AddDevelopmentOverlays();
}

GameScene::~GameScene() = default;

// The desktop has no phone's ads service: the simulated network stands in for it.
void GameScene::InstallAdNetwork(const std::string& adsSim) {
    auto network =
        pz::sim::SimulatedAdNetwork::Create(app_, pz::sim::SimulatedAdNetwork::LoadSettings(app_, adsSim));
    // A banner at the bottom edge would cover the button bar: the bar moves up while one shows.
    network->SetBannerInsetListener([](float height) {
        if (screens::UIGame* game = screens::UIGame::gInstance()) game->SetBannerInset(height);
    });
    pz::MobileAdsService::Install(app_, std::move(network));
}

// Every new screen size lays the game screen out again: a turn, and also a window resized to another
// shape, a split screen or a folding phone, which change the reference size as well.
void GameScene::WatchOrientation() {
    engine::Node& watch = app_.CreateNode("DeviceOrientationChange");
    auto* change = watch.AddComponent<flow::DeviceOrientationChange>();
    change->OnResolutionChange.push_back([] {
        if (screens::UIGame* game = screens::UIGame::gInstance()) game->OnResolutionChange();
    });
}

void GameScene::AddDevelopmentOverlays() {
#ifndef NDEBUG
    engine::Node& layer = app_.CreateNode("DevelopmentOverlays");
    layer.AddComponent<engine::Canvas>()->sortingOrder = 100;
    layer.CreateChild("ShowFPS").AddComponent<screens::ShowFPS>();
    layer.CreateChild("DemoScript").AddComponent<screens::DemoScript>();
#endif
}

}  // namespace app
