/*
 * Drives the event system with presses, moves and releases and checks which nodes hear what, and
 * in which order. Pointer calls take window coordinates and are queued; app.Step delivers them to
 * the handlers. Recorder components append what they hear to one shared log, which the tests
 * compare as a whole, so an extra, absent or reordered event fails. Tests about hit shape and
 * stacking ask Raycast directly instead.
 */
#include "engine/input/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "support/PointerWorld.h"

using namespace engine;

namespace {

// Writes "name:event" for every pointer event it hears.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    // Not owned. Box hands in the fixture's log, so the recorders of a test share one sequence and
    // the order between nodes shows too.
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void Note(const char* what) { log->push_back(node().name() + ":" + what); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
};

class EventSystemTest : public testing_support::PointerWorld {
  protected:
    // A box centred on the screen point `centre` (the canvas centre is the screen centre).
    Node& Box(Node& parent, std::string name, Vector2 centre, Vector2 size, bool recorder = true) {
        Node& n = parent.CreateChild(std::move(name));
        n.SetSizeDelta(size);
        // A world position, so a nested box is placed by screen point too, wherever its parent
        // lies.
        n.SetPosition({centre});
        // The image is what the pointer hits. A box without a recorder still catches the ray but
        // has no handler of its own.
        n.AddComponent<Image>();
        if (recorder) n.AddComponent<Recorder>(&log);
        return n;
    }
};

TEST_F(EventSystemTest, PressGoesToTheTopmostTarget) {
    // Covers x 200 to 400, and second covers 250 to 450: 320 lies in both, 220 only in this one.
    Box(*canvas, "first", {300, 600}, {200, 200});
    Node& second = Box(*canvas, "second", {350, 600}, {200, 200});
    Box(second, "child", {400, 600}, {50, 50});
    Tap({320, 600});  // under first and second: the later sibling is on top
    Tap({400, 600});  // under all three: the child of the later sibling is on top
    Tap({220, 600});  // only the first
    EXPECT_EQ(log,
              (std::vector<std::string>{"second:down", "second:up", "second:click", "child:down", "child:up",
                                        "child:click", "first:down", "first:up", "first:click"}));
}

TEST_F(EventSystemTest, PressBubblesUpToTheFirstHandler) {
    Node& panel = Box(*canvas, "panel", {360, 640}, {400, 400});
    Node& plain = Box(panel, "plain", {360, 640}, {100, 100}, false);
    // The label is hit first, but neither it nor plain handles anything, so press, release and
    // click all climb to the panel.
    Box(plain, "label", {360, 640}, {50, 50}, false);
    Tap({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));
}

TEST_F(EventSystemTest, WhatCannotTakeThePointerLetsItThrough) {
    // The boxes that follow are later siblings and would be on top at the tapped point. Each opts
    // out in a different way, and one that failed to would put its own name in the log.
    Box(*canvas, "below", {360, 640}, {400, 400});
    Node& off = Box(*canvas, "off", {360, 640}, {100, 100});
    off.GetComponent<Image>()->SetRaycastTarget(false);
    Node& ghost = Box(*canvas, "ghost", {360, 640}, {100, 100});
    ghost.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Node& hidden = Box(*canvas, "hidden", {360, 640}, {100, 100});
    hidden.SetActive(false);
    Node& disabled = Box(*canvas, "disabled", {360, 640}, {100, 100});
    disabled.GetComponent<Image>()->SetEnabled(false);
    // A child under the non-blocking group is blocked too.
    Box(ghost, "ghostChild", {360, 640}, {50, 50});

    Tap({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"below:down", "below:up", "below:click"}));
}

TEST_F(EventSystemTest, MaskClipsWhatSticksOut) {
    Box(*canvas, "below", {360, 640}, {600, 600});
    Node& viewport = Box(*canvas, "viewport", {360, 640}, {200, 200}, false);
    viewport.AddComponent<RectMask2D>();
    // Spans x 110 to 610, while the viewport shows only 260 to 460. The tap at 550 is within the
    // row's own rect yet must fall through to below.
    Box(viewport, "row", {360, 640}, {500, 50});
    Tap({400, 640});  // inside the mask
    Tap({550, 640});  // the row reaches here, but the mask cuts it off
    EXPECT_EQ(log, (std::vector<std::string>{"row:down", "row:up", "row:click", "below:down", "below:up",
                                             "below:click"}));
}

TEST_F(EventSystemTest, RotatedRectIsHitOnlyInsideItsShape) {
    Node& diamond = Box(*canvas, "diamond", {360, 640}, {100, 100});
    diamond.SetLocalRotation(45);
    // (405, 640) lies inside the rotated square (half diagonal 70.7); (400, 680) is a corner of the
    // unrotated square's bounds that the diamond does not cover.
    EXPECT_EQ(events.Raycast({405, 640}).size(), 1u);
    // The offsets from the centre are 40 and 45, both under the half side of 50, so an unrotated
    // test would hit. Turned by 45 degrees the limit is their sum: 85 is over 70.7, a miss.
    EXPECT_TRUE(events.Raycast({400, 685}).empty());
}

TEST_F(EventSystemTest, HigherSortingOrderIsOnTopWhateverTheTreeOrder) {
    Node& front = app.CreateNode("Front");
    front.AddComponent<Canvas>()->sortingOrder = 5;
    Box(front, "front", {360, 640}, {100, 100});
    Box(*canvas, "back", {360, 640}, {100, 100});  // later in the tree, lower order
    app.Step(1.f / 60);
    const auto hits = events.Raycast({360, 640});
    // Raycast returns what lies underneath as well, topmost first. The assert guards the indexing
    // below.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->node().name(), "front");
    EXPECT_EQ(hits[1]->node().name(), "back");
}

TEST_F(EventSystemTest, DragThresholdSeparatesTapsFromDrags) {
    struct Case {
        float moveBy;
        std::vector<std::string> expected;
    };
    // A drag replaces the click: once it has begun, the release gives up and then end, with no
    // click. The move that crosses the threshold yields both begin and the first drag.
    const std::vector<Case> cases = {
        {31, {"box:down", "box:up", "box:click"}},
        {32, {"box:down", "box:up", "box:click"}},  // the pointer must move past the threshold
        {33, {"box:down", "box:begin", "box:drag", "box:up", "box:end"}},
    };
    // The cases straddle this value and mean nothing if the fixture's threshold changes.
    ASSERT_EQ(events.dragThreshold, 32);
    Box(*canvas, "box", {360, 640}, {300, 300});
    for (const Case& c : cases) {
        log.clear();
        // W gives the window point for a screen point. A Step after each call puts press, move and
        // release in separate frames.
        events.PointerDown(W({360, 640}));
        app.Step(1.f / 60);
        events.PointerMove(W({360 + c.moveBy, 640}));
        app.Step(1.f / 60);
        events.PointerUp(W({360 + c.moveBy, 640}));
        app.Step(1.f / 60);
        EXPECT_EQ(log, c.expected) << "moved " << c.moveBy;
    }
}

TEST_F(EventSystemTest, ReleaseComesBeforeTheEndOfTheDragAndDeltasAddUp) {
    Node& box = Box(*canvas, "box", {360, 640}, {300, 300});
    // Follows the pointer by the deltas alone, as a dragged card does.
    struct Follower : Component, IDragHandler, IBeginDragHandler {
        Vector2 moved;
        Vector2 pressedAt;
        std::vector<Vector2> strayed;  // where the follower was not under the pointer
        void OnBeginDrag(const PointerEventData& e) override { pressedAt = e.pressPosition; }
        void OnDrag(const PointerEventData& e) override {
            moved += e.delta;
            // Exact comparison is fine here because the coordinates are small whole numbers, which
            // floats hold without rounding.
            if (pressedAt + moved != e.position) strayed.push_back(e.position);
        }
    };
    auto* follower = box.AddComponent<Follower>();
    events.PointerDown(W({360, 640}));
    events.PointerMove(W({380, 640}));  // within the threshold: no drag yet, but the way counts
    // About 56.6 from the press, so the drag begins. Its first delta must be (40, -40), counted
    // from the press and not from the last move; otherwise the follower would lag 20 behind for
    // the rest of the drag.
    events.PointerMove(W({400, 600}));
    events.PointerMove(W({450, 500}));
    events.PointerUp(W({460, 500}));  // a release away from the last position moves once more
    app.Step(1.f / 60);
    // The moves are delivered one by one although they share a frame: deltas (40, -40), (50, -100)
    // and, from the release, (10, 0) add up to (100, -140).
    EXPECT_EQ(log, (std::vector<std::string>{"box:down", "box:begin", "box:drag", "box:drag", "box:drag",
                                             "box:up", "box:end"}));
    EXPECT_EQ(follower->pressedAt, (Vector2{360, 640}));
    EXPECT_EQ(follower->moved, (Vector2{100, -140}));
    EXPECT_TRUE(follower->strayed.empty());
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClickButStillReleasesThePressHandler) {
    Box(*canvas, "a", {200, 640}, {100, 100});
    Box(*canvas, "b", {500, 640}, {100, 100});
    // The release is 300 away, which the usual threshold of 32 would turn into a drag, and that
    // alone would suppress the click.
    events.dragThreshold = 1000;  // no drag: only where the release lands matters
    events.PointerDown(W({200, 640}));
    events.PointerUp(W({500, 640}));
    app.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up"}));
}

TEST_F(EventSystemTest, WindowCoordinatesAreFlippedToScreenSpace) {
    Box(*canvas, "top", {100, 1200}, {100, 100});  // near the top of the screen
    // On the 1280 high screen this is y 1280 - 80 = 1200, inside the box's 1150 to 1250.
    // Unflipped, y 80 would miss it.
    events.PointerDown({100, 80});                 // window y counts down from the top
    events.PointerUp({100, 80});
    app.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"top:down", "top:up", "top:click"}));
}

TEST_F(EventSystemTest, SecondPointerIsIgnoredWhileOneIsDown) {
    Box(*canvas, "a", {200, 640}, {100, 100});
    Box(*canvas, "b", {500, 640}, {100, 100});
    events.PointerDown(W({200, 640}), 0);
    events.PointerDown(W({500, 640}), 1);
    // Far beyond the threshold from the first pointer's press. If it were taken for that pointer's
    // move, a would get a drag instead of its click.
    events.PointerMove(W({500, 900}), 1);
    events.PointerUp(W({500, 640}), 1);
    events.PointerUp(W({200, 640}), 0);
    app.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST_F(EventSystemTest, InputWaitsForTheNextFrame) {
    Box(*canvas, "box", {360, 640}, {100, 100});
    events.PointerDown(W({360, 640}));
    // Queuing must not call handlers; they run within Step.
    EXPECT_TRUE(log.empty());
    app.Step(1.f / 60);
    EXPECT_EQ(log, std::vector<std::string>{"box:down"});
}

TEST_F(EventSystemTest, PressedNodeDestroyedBeforeTheReleaseIsForgotten) {
    Node& box = Box(*canvas, "box", {360, 640}, {100, 100});
    events.PointerDown(W({360, 640}));
    app.Step(1.f / 60);
    // The press is still held. The Step that follows lets the destruction take effect before more
    // input arrives.
    box.Destroy();
    app.Step(1.f / 60);
    // 140 from the press, enough to start a drag if the destroyed node were still remembered as
    // its target.
    events.PointerMove(W({500, 640}));
    events.PointerUp(W({500, 640}));
    app.Step(1.f / 60);
    EXPECT_EQ(log, std::vector<std::string>{"box:down"});
    // The release must clear the pressed state even with no handler left to tell, or later presses
    // would be ignored as a second pointer's.
    EXPECT_FALSE(events.isPointerDown());
}

TEST_F(EventSystemTest, BackKeyIsDownForExactlyTheNextFrame) {
    struct Poller : Component {
        std::vector<bool> seen;
        // Polled from Update, as the state lasts for one frame and could not be seen reliably from
        // outside Step.
        void Update() override { seen.push_back(app().Service<EventSystem>().BackKeyDown()); }
    };
    auto* poller = canvas->AddComponent<Poller>();
    app.Step(1.f / 60);
    events.BackKey();
    app.StepFrames(3);
    // One entry per frame: one before the key, then the three stepped after it, of which only the
    // first sees it.
    EXPECT_EQ(poller->seen, (std::vector<bool>{false, true, false, false}));
}

TEST(EventSystemThreshold, ATenthOfTheDensityRoundedUp) {
    struct Case {
        float dpi;
        int threshold;
    };
    // 441 gives 44.1, rounded up to 45. A density of 0 still gives a usable threshold, 16, the
    // same as for 160.
    for (const Case& c : std::vector<Case>{{320, 32}, {441, 45}, {480, 48}, {160, 16}, {0, 16}})
        EXPECT_EQ(EventSystem::DragThresholdFor(c.dpi), c.threshold) << c.dpi;
}

}  // namespace
