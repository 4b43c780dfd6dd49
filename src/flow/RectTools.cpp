/*
 * Finds the tagged game table and converts points and rectangles between the screen and elements.
 * The table is held by a weak reference in a per-app service, and the methods that depend on it
 * return none while there is no table.
 */
#include "flow/RectTools.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"
#include "engine/ui/Canvas.h"

namespace flow {

namespace {

struct RectToolsCache {
    engine::WeakRef<engine::Node> gameTable;
};

// The pivot's place in the rect's own coordinates: a rect at (-50, -20) sized 100 by 40 with pivot
// (0.5, 0.5) gives (0, 0).
engine::Vector2 PivotOffset(const engine::Node& element) {
    const engine::Rect rect = element.rect();
    return engine::Vector2{rect.x, rect.y} + rect.size().Scale(element.pivot());
}

}  // namespace

engine::Node* RectTools::GetGameTable() {
    engine::App* app = engine::App::Current();
    if (!app) return nullptr;
    auto& cache = app->Service<RectToolsCache>();
    // A failed search is not remembered, and a destroyed table empties the reference, so in both
    // cases the next call searches again.
    if (!cache.gameTable)
        if (engine::Node* found = app->FindWithTag(kGameTableTag)) cache.gameTable = found->Weak();
    return cache.gameTable.Get();
}

engine::Canvas* RectTools::GetGameRootCanvas() {
    engine::Node* table = GetGameTable();
    engine::Canvas* root = nullptr;
    // The walk goes on to the top, so the outermost canvas wins over nested ones.
    for (engine::Node* n = table; n; n = n->parent())
        if (auto* canvas = n->GetComponent<engine::Canvas>()) root = canvas;
    return root;
}

std::optional<engine::Vector2> RectTools::ScreenPointToLocalPoint(const engine::Node& element,
                                                                  engine::Vector2 screenPoint) {
    engine::Vector2 local;
    if (!element.ScreenPointToLocalPoint(screenPoint, local)) return std::nullopt;
    return local;
}

std::optional<engine::Vector2> RectTools::ScreenPointToLocalPointInGameTable(engine::Vector2 screenPoint) {
    const engine::Node* table = GetGameTable();
    return table ? ScreenPointToLocalPoint(*table, screenPoint) : std::nullopt;
}

engine::Rect RectTools::RectToScreenSpace(const engine::Node& element) {
    const engine::Rect local = element.rect();
    // Only two opposite corners are mapped, so the result matches the element's box when it is
    // moved or scaled but not rotated.
    const engine::Vector2 bottomLeft = element.TransformPoint({local.xMin(), local.yMin()});
    const engine::Vector2 topRight = element.TransformPoint({local.xMax(), local.yMax()});
    const engine::Vector2 size = topRight - bottomLeft;
    return {bottomLeft.x, bottomLeft.y, size.x, size.y};
}

bool RectTools::RectangleContainsScreenPoint(const engine::Node& element, engine::Vector2 screenPoint) {
    return element.ContainsScreenPoint(screenPoint);
}

engine::Vector2 RectTools::SwitchToRect(const engine::Node& from, const engine::Node& to) {
    // The pivot of `from` is taken as a screen point and mapped into `to`. That offset is added to
    // where `to` is anchored now, and nothing is moved here: the caller applies the result.
    const engine::Vector2 screen = from.position().xy() + PivotOffset(from);
    engine::Vector2 local;
    to.ScreenPointToLocalPoint(screen, local);
    return to.anchoredPosition() + local - PivotOffset(to);
}

std::optional<engine::Vector2> RectTools::SwitchToGameTableRect(const engine::Node& from) {
    const engine::Node* table = GetGameTable();
    if (!table) return std::nullopt;
    return SwitchToRect(from, *table);
}

}  // namespace flow
