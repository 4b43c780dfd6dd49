#pragma once
// Builds the game's scene in a fresh app: the screens, the table and the services they need.

#include "engine/App.h"

namespace app {

class HarnessGame;

class GameScene {
  public:
    explicit GameScene(engine::App& app);
    // What the automation harness sees of the table; none before the table exists.
    [[nodiscard]] const HarnessGame* harness() const { return harness_; }

  private:
    engine::App& app_;
    const HarnessGame* harness_ = nullptr;
};

}  // namespace app
