#pragma once
// The order in which the UI is drawn, back to front, shared by the renderer and the pointer's hit
// test so that what looks on top is what gets touched. Root canvases are layers ordered by their
// sorting order (ties keep tree order); graphics outside any canvas form a layer of order 0 drawn
// first. Within a layer a node is drawn before its children and earlier siblings before later ones.

#include <vector>

namespace engine {

class App;
class Graphic;

class DrawOrder {
  public:
    // Every enabled graphic on an active node, back to front.
    [[nodiscard]] static std::vector<Graphic*> Graphics(App& app);
};

}  // namespace engine
