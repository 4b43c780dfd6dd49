#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

struct Layer {
    int sortingOrder = 0;
    std::vector<Graphic*> graphics;
};

class Collector {
  public:
    Collector() { layers_.emplace_back(); }  // graphics outside any canvas

    void Walk(Node& n, std::size_t layer, bool insideCanvas) {
        if (!n.activeSelf() || n.isDestroying()) return;
        if (auto* canvas = n.GetComponent<Canvas>()) {
            if (!canvas->enabled()) return;  // a switched-off layer draws nothing
            if (!insideCanvas) {
                layers_.push_back({canvas->sortingOrder, {}});
                layer = layers_.size() - 1;
                insideCanvas = true;
            }
        }
        for (auto* g : n.GetComponents<Graphic>())
            if (g->enabled()) layers_[layer].graphics.push_back(g);
        for (std::size_t i = 0; i < n.childCount(); ++i) Walk(*n.GetChild(i), layer, insideCanvas);
    }

    std::vector<Graphic*> Flatten() {
        std::stable_sort(layers_.begin(), layers_.end(),
                         [](const Layer& a, const Layer& b) { return a.sortingOrder < b.sortingOrder; });
        std::vector<Graphic*> all;
        for (auto& layer : layers_) all.insert(all.end(), layer.graphics.begin(), layer.graphics.end());
        return all;
    }

  private:
    std::vector<Layer> layers_;
};

}  // namespace

std::vector<Graphic*> DrawOrder::Graphics(App& app) {
    Collector collector;
    collector.Walk(app.sceneRoot(), 0, false);
    collector.Walk(app.persistentRoot(), 0, false);
    return collector.Flatten();
}

}  // namespace engine
