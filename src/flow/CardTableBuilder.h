#pragma once
// Builds the card-table area the game controller expects: a layer scaled to the reference
// resolution holding the table ("GameTable") with the card table ("GameCardTable", which takes the
// pointer anywhere on the table), the drag layer ("GameMoveCardParent") and the hint layer
// ("GameHintCardParent") above it. The game screen and the headless tests both build it this way.

#include "flow/MyOrientation.h"
#include "flow/TableSize.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace flow {

class GameController;

class CardTableBuilder {
  public:
    // Creates the nodes under `parent` (a new root layer when null), fixes the table size for the
    // orientation, attaches the controller and runs its set-up, which restores a saved game.
    static GameController& Build(engine::App& app, MyOrientation orientation, TableSize::Insets insets = {},
                                 engine::Node* parent = nullptr);
};

}  // namespace flow
