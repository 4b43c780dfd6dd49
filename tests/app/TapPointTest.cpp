/*
 * Checks that app::TapPoint::Find returns a screen point where a tap really reaches a node, or
 * none when no such point exists. Each case builds a fresh target, covers it in its own way and
 * gives the rectangle the point must fall in. The event system's raycast at that point must then
 * hit the target or something beneath it in the tree. Layout happens in a step of the app, so the
 * scene is stepped between building and searching.
 */
#include "app/TapPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "support/PointerWorld.h"

using namespace engine;

namespace {

// A box centred on the screen point `centre` (the canvas centre is the screen centre).
Node& Box(Node& parent, std::string name, Vector2 centre, Vector2 size, bool raycast = true) {
    Node& n = parent.CreateChild(std::move(name));
    n.SetSizeDelta(size);
    n.SetPosition({centre});
    n.AddComponent<Image>()->SetRaycastTarget(raycast);
    return n;
}

class TapPointTest : public testing_support::PointerWorld {
  protected:
    // What the event system's hit test finds first there.
    const Node* Topmost(Vector2 screen) const {
        const auto hits = events.Raycast(screen);
        return hits.empty() ? nullptr : &hits.front()->node();
    }
};

constexpr Vector2 kCard{90, 130};

TEST_F(TapPointTest, FindsThePartOfANodeThatTakesThePointer) {
    struct Case {
        const char* name;
        // Builds the scene around the target (a card-sized box at 300, 600, on the canvas).
        std::function<void(Node& canvas, Node& target)> build;
        std::optional<Rect> within;  // where the point must lie; none: no point qualifies
        std::function<bool(Vector2)> allowed;
    };
    const Case cases[] = {
        {"uncovered: its centre", [](Node&, Node&) {}, Rect{295, 595, 10, 10}, {}},
        {"a later sibling over all but a 30 px strip on the left: the middle of the strip",
         [](Node& canvas, Node&) {
             // The target spans x 255 to 345 and this box 285 to 375, leaving 255 to 285 free,
             // with its middle at 270.
             Box(canvas, "over", {330, 600}, kCard);
         },
         Rect{264, 595, 12, 10},
         {}},
        {"a fanned card over all but the top 20 px: the middle of that strip",
         [](Node& canvas, Node&) {
             // The target reaches up to y 665 and this box to 645, so the free strip has its
             // middle at 655.
             Box(canvas, "over", {300, 580}, kCard);
         },
         Rect{295, 650, 10, 10},
         {}},
        {"wholly covered",
         [](Node& canvas, Node&) {
             Box(canvas, "over", {300, 600}, {100, 140});
         },
         std::nullopt,
         {}},
        {"covered by a picture the pointer passes through",
         [](Node& canvas, Node&) {
             Box(canvas, "over", {300, 600}, kCard, false);
         },
         Rect{295, 595, 10, 10},
         {}},
        {"its own child on top counts as the node",
         [](Node&, Node& target) {
             Box(target, "face", {300, 600}, {60, 60});
         },
         Rect{295, 595, 10, 10},
         {}},
        {"the caller refuses the right half", [](Node&, Node&) {}, Rect{255, 535, 45, 130},
         [](Vector2 p) { return p.x < 300; }},
        {"the caller refuses every point", [](Node&, Node&) {}, std::nullopt, [](Vector2) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& child : canvas->children()) child->Destroy();
        // Gives the tree a frame to drop the old boxes, so none of them can cover the next target.
        app.Step(1.f / 60);
        // Made before the covers, because later siblings lie on top.
        Node& target = Box(*canvas, "target", {300, 600}, kCard);
        c.build(*canvas, target);
        app.Step(1.f / 60);  // lays the canvas out

        // Most cases pass an empty `allowed`, which has to mean that every point is acceptable.
        const auto at = app::TapPoint::Find(app, target, c.allowed);
        ASSERT_EQ(at.has_value(), c.within.has_value());
        if (!at) continue;
        EXPECT_TRUE(c.within->Contains(*at)) << at->x << "," << at->y;
        const Node* hit = Topmost(*at);
        ASSERT_TRUE(hit);
        // A child on top still counts, since the pointer has landed within the target's own
        // subtree.
        EXPECT_TRUE(hit == &target || hit->IsChildOf(target)) << hit->name();
    }
}

}  // namespace
