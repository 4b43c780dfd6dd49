/*
 * Walks the scene tree and then the persistent tree depth first, records each drawable with its
 * sort key, and sorts the flat list. One Collector serves both walks, so layer numbers run on and
 * persistent canvases follow scene canvases of equal sorting order. Graphics uses the same path
 * without the extra test.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

class Collector {
  public:
    Collector(std::vector<DrawOrder::Entry>& out, DrawOrder::ExtraDrawable extra)
        : out_(out), extra_(extra) {}

    void Walk(const Node& node, int layer, int sortingOrder, bool insideCanvas) {
        if (!node.activeSelf() || node.isDestroying()) return;
        if (auto* canvas = node.GetComponent<Canvas>()) {
            // Returning here also skips the node's own graphics and its whole subtree, nested
            // canvases included.
            if (!canvas->enabled()) return;  // a switched-off layer draws nothing
            // Only the outermost canvas sets the layer and order; a nested canvas's sortingOrder
            // is not read.
            if (!insideCanvas) {
                // Incrementing first keeps 0 for nodes outside any canvas. The parameters are
                // copies, so siblings of this node keep their own values.
                layer = ++layerCount_;
                sortingOrder = canvas->sortingOrder;
                insideCanvas = true;
            }
        }
        const auto& components = node.components();
        for (const auto& c : components)
            if (Drawn(*c) && dynamic_cast<const Graphic*>(c.get())) Push(*c, layer, sortingOrder);
        if (extra_)
            for (const auto& c : components)
                if (Drawn(*c) && !dynamic_cast<const Graphic*>(c.get()) && extra_(*c))
                    Push(*c, layer, sortingOrder);
        for (const auto& child : node.children()) Walk(*child, layer, sortingOrder, insideCanvas);
    }

  private:
    static bool Drawn(const Component& c) { return c.enabled() && !c.isDestroying(); }
    void Push(const Component& c, int layer, int sortingOrder) {
        // The list's size before the push is the sequence number, so it is unique and grows in
        // walk order.
        out_.push_back({&c, sortingOrder, layer, int(out_.size())});
    }

    std::vector<DrawOrder::Entry>& out_;
    DrawOrder::ExtraDrawable extra_;
    int layerCount_ = 0;
};

}  // namespace

void DrawOrder::Collect(App& app, std::vector<Entry>& out, ExtraDrawable extra) {
    out.clear();
    Collector collector(out, extra);
    collector.Walk(app.sceneRoot(), 0, 0, false);
    collector.Walk(app.persistentRoot(), 0, 0, false);
    // Root canvases by sorting order, ties in tree order: the key is unique, so sort needs no buffer.
    const auto before = [](const Entry& a, const Entry& b) {
        // A root canvas with a negative order sorts before the graphics outside any canvas, which
        // have 0.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.sequence < b.sequence;
    };
    if (!std::is_sorted(out.begin(), out.end(), before)) std::sort(out.begin(), out.end(), before);
}

std::vector<Graphic*> DrawOrder::Graphics(App& app) {
    std::vector<Entry> entries;
    Collect(app, entries);
    std::vector<Graphic*> graphics;
    graphics.reserve(entries.size());
    // The downcast holds because Collect, called without an extra test, pushes nothing but
    // graphics.
    for (const Entry& e : entries)
        graphics.push_back(const_cast<Graphic*>(static_cast<const Graphic*>(e.component)));
    return graphics;
}

}  // namespace engine
