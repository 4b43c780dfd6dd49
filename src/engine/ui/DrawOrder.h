#pragma once
// The order in which the UI is drawn, back to front, shared by the renderer and the pointer's hit
// test so that what looks on top is what gets touched. Root canvases are layers ordered by their
// sorting order (ties keep tree order); graphics outside any canvas form a layer of order 0 drawn
// first. Within a layer a node is drawn before its children and earlier siblings before later ones;
// on one node its graphics come first, then the other drawables it carries (particles).

#include <vector>

namespace engine {

class App;
class Component;
class Graphic;

class DrawOrder {
  public:
    struct Entry {
        const Component* component = nullptr;
        int sortingOrder = 0;  // of the entry's root canvas; 0 outside any
        int layer = 0;         // which root canvas, in tree order; 0 outside any
        int sequence = 0;      // tree order
    };
    // Decides which non-graphic components are drawn too (the renderer's particles).
    using ExtraDrawable = bool (*)(const Component&);

    // Every enabled graphic on an active node, back to front.
    [[nodiscard]] static std::vector<Graphic*> Graphics(App& app);
    // The same order into a list the caller keeps, so a frame allocates nothing once it has grown.
    static void Collect(App& app, std::vector<Entry>& out, ExtraDrawable extra = nullptr);
};

}  // namespace engine
