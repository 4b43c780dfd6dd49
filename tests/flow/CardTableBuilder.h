#pragma once
// Builds the card-table area the game controller expects: a layer scaled to the reference
// resolution holding the table ("GameTable") with the card table ("GameCardTable", which takes the
// pointer anywhere on the table), the drag layer ("GameMoveCardParent") and the hint layer
// ("GameHintCardParent") above it, as the game screen's template lays it out, for the headless tests.

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "flow/GameController.h"
#include "flow/MyOrientation.h"
#include "flow/RectTools.h"
#include "flow/TableSize.h"
#include "table/ShareData.h"

namespace flow {

class CardTableBuilder {
  public:
    // Creates the nodes under `parent` (a new root layer when null), fixes the table size for the
    // orientation, attaches the controller and runs its set-up, which restores a saved game.
    static GameController& Build(engine::App& app, MyOrientation orientation, TableSize::Insets insets = {},
                                 engine::Node* parent = nullptr);
};

namespace card_table_builder {

inline engine::Node& Layer(engine::Node& parent, const char* name) {
    engine::Node& node = parent.CreateChild(name);
    node.SetTag(name);
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node.SetPivot({0.5f, 0.5f});
    node.SetAnchoredPosition({0, 0});
    node.SetSize(parent.size());
    return node;
}

inline engine::Node& RootLayer(engine::App& app, bool isLandscape) {
    const float width = static_cast<float>(table::ShareData::GetReferenceScreenWidth());
    const float height = static_cast<float>(table::ShareData::GetReferenceScreenHeight());
    engine::Node& root = app.CreateNode("GameCanvas");
    root.AddComponent<engine::Canvas>();
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution(isLandscape ? engine::Vector2{height, width}
                                               : engine::Vector2{width, height});
    scaler->SetMatchWidthOrHeight(0.5f);
    root.GetComponent<engine::Canvas>()->UpdateLayout();
    return root;
}

}  // namespace card_table_builder

inline GameController& CardTableBuilder::Build(engine::App& app, MyOrientation orientation,
                                               TableSize::Insets insets, engine::Node* parent) {
    const bool isLandscape = orientation == MyOrientation::Landscape;
    TableSize::SetGameTableSize(orientation, insets);
    engine::Node& host = parent ? *parent : card_table_builder::RootLayer(app, isLandscape);

    engine::Node& gameTable = host.CreateChild("GameTable");
    gameTable.SetTag(RectTools::kGameTableTag);
    gameTable.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    gameTable.SetPivot({0.5f, 0.5f});
    gameTable.SetAnchoredPosition({static_cast<float>(insets.left - insets.right) / 2,
                                   static_cast<float>(insets.bottom - insets.top) / 2});
    gameTable.SetSize({static_cast<float>(table::ShareData::GetGameTableWidth(isLandscape)),
                       static_cast<float>(table::ShareData::GetGameTableHeight(isLandscape))});

    engine::Node& cardTable = card_table_builder::Layer(gameTable, GameController::kCardTableTag);
    // An invisible surface, so that a press anywhere on the table reaches the controller.
    cardTable.AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    card_table_builder::Layer(gameTable, GameController::kMoveCardParentTag);
    card_table_builder::Layer(gameTable, GameController::kHintCardParentTag);

    auto* controller = cardTable.AddComponent<GameController>();
    controller->Init(isLandscape);
    return *controller;
}

}  // namespace flow
