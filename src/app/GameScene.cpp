#include "app/GameScene.h"

#include "engine/Log.h"

namespace app {

GameScene::GameScene(engine::App& app) : app_(app) {
    // The screens bring the game up through the loading screen; until they are part of the build the
    // scene stays empty and the window shows the table's felt colour.
    engine::Log::Info("game scene: no screens in this build yet");
}

}  // namespace app
