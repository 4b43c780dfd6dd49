#include "app/TapPoint.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

namespace app {
namespace {

// Cells across the node's shorter side: fine enough for the strip a fanned face-down card shows in
// landscape (a few pixels), coarse enough to keep a search under a millisecond.
constexpr float kCellsAcrossShortSide = 24;
constexpr int kMaxCells = 96;

// Sample points over a rect, one at the centre of each cell, row by row.
struct Grid {
    engine::Rect area;
    int columns = 1;
    int rows = 1;

    explicit Grid(const engine::Rect& rect) : area(rect) {
        const float side = std::max(1.f, std::min(area.width, area.height) / kCellsAcrossShortSide);
        columns = std::clamp(int(area.width / side), 1, kMaxCells);
        rows = std::clamp(int(area.height / side), 1, kMaxCells);
    }
    [[nodiscard]] std::size_t Cells() const { return std::size_t(columns * rows); }
    [[nodiscard]] bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < columns && r < rows; }
    [[nodiscard]] std::size_t Index(int c, int r) const { return std::size_t(r * columns + c); }
    [[nodiscard]] engine::Vector2 Point(std::size_t cell) const {
        const int c = int(cell) % columns, r = int(cell) / columns;
        return {area.x + (float(c) + 0.5f) * area.width / float(columns),
                area.y + (float(r) + 0.5f) * area.height / float(rows)};
    }
};

// The graphics, in drawing order, that can take the pointer somewhere in the area: the others cannot
// change what the hit test finds there, and leaving them out makes the search cheap.
std::vector<engine::Graphic*> CandidatesOver(const engine::Rect& area, engine::App& app) {
    std::vector<engine::Graphic*> found;
    for (engine::Graphic* g : engine::DrawOrder::Graphics(app))
        if (g->raycastTarget() && g->isActiveAndEnabled() && g->node().WorldRect().Overlaps(area))
            found.push_back(g);
    return found;
}

// What the pointer's hit test finds first at a screen point, walking the graphics as
// EventSystem::Raycast does, without collecting the draw order again for every point.
const engine::Node* TopmostAt(const std::vector<engine::Graphic*>& drawn, engine::Vector2 screen) {
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (engine::EventSystem::IsHitBy(**it, screen)) return &(*it)->node();
    return nullptr;
}

bool IsWithin(const engine::Node& node, const engine::Node& target) {
    return &node == &target || node.IsChildOf(target);
}

// Chessboard distance of every marked cell to the nearest unmarked one, the outside of the grid counting
// as unmarked (unmarked cells are 0): the two-pass distance transform.
std::vector<int> Depths(const std::vector<bool>& marked, const Grid& grid) {
    std::vector<int> depth(grid.Cells(), 0);
    auto at = [&](int c, int r) { return grid.Inside(c, r) ? depth[grid.Index(c, r)] : 0; };
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            if (marked[grid.Index(c, r)])
                depth[grid.Index(c, r)] =
                    1 + std::min({at(c - 1, r - 1), at(c, r - 1), at(c + 1, r - 1), at(c - 1, r)});
    for (int r = grid.rows - 1; r >= 0; --r)
        for (int c = grid.columns - 1; c >= 0; --c)
            if (int& d = depth[grid.Index(c, r)]; d > 0)
                d = std::min(d,
                             1 + std::min({at(c + 1, r + 1), at(c, r + 1), at(c - 1, r + 1), at(c + 1, r)}));
    return depth;
}

// The deepest cell, the nearest to the rect's centre among equals; none when no cell is marked.
std::optional<std::size_t> DeepestCell(const std::vector<int>& depth, const Grid& grid) {
    std::optional<std::size_t> best;
    float bestDistance = 0;
    for (std::size_t cell = 0; cell < grid.Cells(); ++cell) {
        if (depth[cell] == 0) continue;
        const float distance = (grid.Point(cell) - grid.area.center()).Length();
        if (!best || depth[cell] > depth[*best] || (depth[cell] == depth[*best] && distance < bestDistance)) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

std::optional<engine::Vector2> TapPoint::Find(engine::App& app, const engine::Node& target,
                                              const std::function<bool(engine::Vector2)>& allowed) {
    const engine::Rect area = target.WorldRect();
    if (!(area.width > 0 && area.height > 0)) return std::nullopt;
    const Grid grid(area);
    const auto drawn = CandidatesOver(area, app);
    std::vector<bool> lands(grid.Cells());
    for (std::size_t cell = 0; cell < grid.Cells(); ++cell) {
        const engine::Vector2 p = grid.Point(cell);
        const engine::Node* hit = TopmostAt(drawn, p);
        lands[cell] = hit && IsWithin(*hit, target) && (!allowed || allowed(p));
    }
    const auto best = DeepestCell(Depths(lands, grid), grid);
    if (!best) return std::nullopt;
    return grid.Point(*best);
}

}  // namespace app
