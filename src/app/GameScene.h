#pragma once
// Builds the game's scene in a fresh app: the screen router with its layers, the loading screen and
// the game screen, the deal database, the orientation watch, and the harness's view of the table.

#include <memory>
#include <string>

#include "engine/App.h"

namespace app {

class HarnessGame;

class GameScene {
  public:
    // `adsSim`: overrides of the simulated ad network's packaged settings ("fill=1,latency=0.2").
    explicit GameScene(engine::App& app, const std::string& adsSim = {});
    ~GameScene();
    // What the automation harness sees of the table.
    [[nodiscard]] const HarnessGame* harness() const { return harness_.get(); }

  private:
    void WatchOrientation();
    void InstallAdNetwork(const std::string& adsSim);
    void AddDevelopmentOverlays();

    engine::App& app_;
    std::unique_ptr<HarnessGame> harness_;
};

}  // namespace app
