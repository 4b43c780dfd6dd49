/*
 * Assembles the node tree of a card table and starts its controller. Build fixes the table size,
 * finds or creates the host node, places the table within the insets, stacks three layers on it
 * and runs Init last, when the nodes are all in place.
 */
#include "flow/CardTableBuilder.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "flow/GameController.h"
#include "flow/RectTools.h"
#include "table/ShareData.h"

namespace flow {

namespace {

// The name doubles as the tag. The parent's size is copied once, so the parent must have its final
// size before this is called.
engine::Node& Layer(engine::Node& parent, const char* name) {
    engine::Node& node = parent.CreateChild(name);
    node.SetTag(name);
    node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node.SetPivot({0.5f, 0.5f});
    node.SetAnchoredPosition({0, 0});
    node.SetSize(parent.size());
    return node;
}

engine::Node& RootLayer(engine::App& app, bool isLandscape) {
    const float width = static_cast<float>(table::ShareData::GetReferenceScreenWidth());
    const float height = static_cast<float>(table::ShareData::GetReferenceScreenHeight());
    engine::Node& root = app.CreateNode("GameCanvas");
    root.AddComponent<engine::Canvas>();
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    // The reference size is given upright, so landscape swaps it: 1080 by 1920 becomes 1920 by
    // 1080.
    scaler->SetReferenceResolution(isLandscape ? engine::Vector2{height, width}
                                               : engine::Vector2{width, height});
    scaler->SetMatchWidthOrHeight(0.5f);
    root.GetComponent<engine::Canvas>()->UpdateLayout();
    return root;
}

}  // namespace

GameController& CardTableBuilder::Build(engine::App& app, MyOrientation orientation, TableSize::Insets insets,
                                        engine::Node* parent) {
    const bool isLandscape = orientation == MyOrientation::Landscape;
    // Comes before the table's width and height are read below.
    TableSize::SetGameTableSize(orientation, insets);
    engine::Node& host = parent ? *parent : RootLayer(app, isLandscape);

    engine::Node& gameTable = host.CreateChild("GameTable");
    gameTable.SetTag(RectTools::kGameTableTag);
    gameTable.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    gameTable.SetPivot({0.5f, 0.5f});
    // Centres the table in the area the insets leave free: left 40 and right 0 shift it by 20, top
    // 60 and bottom 0 by -30. Converting before the division keeps halves, so a difference of 5
    // gives 2.5.
    gameTable.SetAnchoredPosition({static_cast<float>(insets.left - insets.right) / 2,
                                   static_cast<float>(insets.bottom - insets.top) / 2});
    gameTable.SetSize({static_cast<float>(table::ShareData::GetGameTableWidth(isLandscape)),
                       static_cast<float>(table::ShareData::GetGameTableHeight(isLandscape))});

    engine::Node& cardTable = Layer(gameTable, GameController::kCardTableTag);
    // An invisible surface, so that a press anywhere on the table reaches the controller.
    cardTable.AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    // Created after the card table, so that dragged cards and then hints lie above it.
    Layer(gameTable, GameController::kMoveCardParentTag);
    Layer(gameTable, GameController::kHintCardParentTag);

    auto* controller = cardTable.AddComponent<GameController>();
    controller->Init(isLandscape);
    return *controller;
}

}  // namespace flow
