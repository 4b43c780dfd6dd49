#pragma once
// What the automation harness sees of the game: card and pile points in window pixels (origin top
// left) and the game's part of a state dump, read from the current table and the screens.

#include "app/HarnessGame.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace app {

class TableHarness : public HarnessGame {
  public:
    explicit TableHarness(engine::App& app) : app_(app) {}

    [[nodiscard]] std::optional<engine::Vector2> CardTapPoint(int cardId) const override;
    [[nodiscard]] std::optional<engine::Vector2> CardCenter(int cardId) const override;
    [[nodiscard]] std::optional<engine::Vector2> PileTopCenter(int pileId) const override;
    [[nodiscard]] std::optional<engine::Vector2> PileCenter(int pileId) const override;
    void Dump(nlohmann::json& out) const override;
    [[nodiscard]] bool Busy() const override;
    [[nodiscard]] Phase CurrentPhase() const override;

  private:
    // World (y up) to window pixels (y down).
    [[nodiscard]] engine::Vector2 ToWindow(engine::Vector2 world) const;
    // [left, top, width, height] in window pixels.
    [[nodiscard]] nlohmann::json WindowRect(const engine::Node& node) const;
    [[nodiscard]] static nlohmann::json OpenDialogs();
    // The win dialog counting up, or the calendar celebrating; none otherwise.
    [[nodiscard]] static std::optional<Phase> DialogPhase();

    engine::App& app_;
};

}  // namespace app
