#pragma once
// Builds the game's scene in a fresh app: the screen router with its layers, the loading screen and
// the game screen, the deal database, the orientation watch, and the harness's view of the table.

#include <memory>

#include "engine/App.h"

namespace app {

class HarnessGame;

class GameScene {
  public:
    explicit GameScene(engine::App& app);
    ~GameScene();
    // What the automation harness sees of the table.
    [[nodiscard]] const HarnessGame* harness() const { return harness_.get(); }

  private:
    void WatchOrientation();
    void AddDevelopmentOverlays();

    engine::App& app_;
    std::unique_ptr<HarnessGame> harness_;
};

}  // namespace app
