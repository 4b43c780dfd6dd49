/*
 * Drives the UI widgets through simulated taps, drags and wheel turns, then reads back clicks,
 * toggle states and rectangles. WidgetTest builds nodes with an Image on the shared canvas, and
 * ScrollTest puts a ready-made scroll list on top of that. Points have y growing upwards. Some
 * results need a frame, so checks often follow an App::Step(), while the grids are first laid out
 * by a direct LayoutNow(). Several listeners write to a shared `log`, which is cleared between
 * steps to show only the newest events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/PointerWorld.h"

using namespace engine;

namespace {

class WidgetTest : public testing_support::PointerWorld {
  protected:
    // Adds the node under `parent`, or straight under the canvas when it is null. The Image gives
    // the pointer a surface to hit, so a button or toggle added to the node can be tapped.
    Node& Widget(std::string name, Vector2 centre, Vector2 size, Node* parent = nullptr) {
        Node& n = (parent ? *parent : *canvas).CreateChild(std::move(name));
        n.SetSizeDelta(size);
        n.SetPosition({centre});
        n.AddComponent<Image>();
        return n;
    }
};

TEST_F(WidgetTest, ButtonClicksOnlyWhileInteractable) {
    Node& n = Widget("btn", {360, 640}, {100, 100});
    auto* button = n.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({360, 640});
    button->interactable = true;
    // The button's own flag is back on, so from here only the canvas group above it blocks the
    // click. It blocks the tap and the direct Click() alike, which leaves the count at 1 until the
    // group is interactable again.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;  // a dialog fading out
    Tap({360, 640});
    button->Click();
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, PressHookRunsBeforeTheListeners) {
    struct SoundButton : Button {
        std::vector<std::string>* log;
        explicit SoundButton(std::vector<std::string>* l) : log(l) {}
        void Press() override {
            log->push_back("sound");
            Button::Press();
        }
    };
    auto* button = Widget("btn", {360, 640}, {100, 100}).AddComponent<SoundButton>(&log);
    button->onClick.AddListener([this] { log.push_back("click"); });
    Tap({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"sound", "click"}));
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t =
            Widget("t" + std::to_string(i), {160 + 200.f * float(i), 640}, {100, 100}).AddComponent<Toggle>();
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [this, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    app.Step(1.f / 60);  // the group starts: none was on, so the first goes on
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[0]});
    EXPECT_EQ(log, std::vector<std::string>{"0+"});

    log.clear();
    Tap({360, 640});  // the second on, the first off, the listeners of the one going off first
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});

    log.clear();
    Tap({360, 640});  // the one that is on cannot be clicked off
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(toggles[1]->isOn());

    group->allowSwitchOff = true;
    Tap({360, 640});
    EXPECT_EQ(log, std::vector<std::string>{"1-"});
    EXPECT_FALSE(group->AnyTogglesOn());

    group->allowSwitchOff = false;
    toggles[2]->SetIsOn(true);
    log.clear();
    // Switches off the last one too, although a click cannot while allowSwitchOff is false, and
    // the flag must still be false afterwards.
    group->SetAllTogglesOff();
    EXPECT_EQ(log, std::vector<std::string>{"2-"});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->allowSwitchOff);
}

TEST_F(WidgetTest, DisabledToggleLeavesItsGroup) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Node& a = Widget("a", {200, 640}, {100, 100});
    Node& b = Widget("b", {500, 640}, {100, 100});
    auto* ta = a.AddComponent<Toggle>();
    auto* tb = b.AddComponent<Toggle>();
    ta->SetGroup(group);
    tb->SetGroup(group);
    // Membership follows the active state: the toggle leaves while its node is inactive and comes
    // back without a new SetGroup() call.
    b.SetActive(false);
    EXPECT_EQ(group->toggles(), std::vector<Toggle*>{ta});
    b.SetActive(true);
    EXPECT_EQ(group->toggles(), (std::vector<Toggle*>{ta, tb}));
    b.Destroy();
    app.Step(1.f / 60);
    EXPECT_EQ(group->toggles(), std::vector<Toggle*>{ta});
}

// A 300 x 200 viewport over a 300 x 600 content, top edges aligned (normalized position 1).
class ScrollTest : public WidgetTest {
  protected:
    ScrollTest() {
        Node& view = Widget("view", {360, 640}, {300, 200});
        scroll = view.AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &view.CreateChild("content");
        // Anchored along the view's full top edge with the pivot at its own top, so the content is
        // 300 wide and anchoredPosition().y is how far it has been pushed up: 0 shows the top, 600
        // - 200 = 400 the bottom. The scroll tests below count on these two ends.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        scroll->SetContent(content);
    }
    ScrollRect* scroll = nullptr;
    Node* content = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    // The offset is (1 - position) * 400, so 0 gives 400 and 0.25 gives 300.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollTest, ClampedListStopsAtItsEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    // Pulled up by 100 in steps of 25: the drag begins past the 32 px threshold, at 50, and the
    // content follows the finger from there.
    Drag({360, 640}, {360, 740}, 4);
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3f);
    // Steps of 100 pass the threshold at once, so 500 of the 600 count: 50 + 500 would be 550, and
    // the clamp holds it at 400. The next drag takes 500 back from there and stops at 0 instead of
    // -100.
    Drag({360, 600}, {360, 1200}, 6);  // far past the bottom end
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f);
    Drag({360, 700}, {360, 100}, 6);  // and past the top
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, ElasticListGivesLessThanThePullAndSpringsBack) {
    scroll->inertia = false;
    events.PointerDown(W({360, 700}));
    app.Step(1.f / 60);
    events.PointerMove(W({360, 650}));  // the drag begins here
    app.Step(1.f / 60);
    events.PointerMove(W({360, 450}));  // pull down by 200 at the top end
    app.Step(1.f / 60);
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, -40);
    EXPECT_GT(pulled, -200 + 100);  // the rubber band gives way much less than the finger
    // The pull past the top end, 650 - 450, and the viewport height are both 200 here. The sign is
    // negative because the content hangs below its top position.
    EXPECT_NEAR(pulled, -ScrollRect::RubberDelta(200, 200), 1e-3f);
    events.PointerUp(W({360, 450}));
    app.Advance(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.05f);
}

TEST_F(ScrollTest, FlungListGlidesOnAndSlowsDown) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The threshold is passed at 40, so the content follows the finger for the remaining 60 and is
    // let go in motion. Inertia keeps its default, which has to be on for the glide.
    Drag({360, 560}, {360, 660}, 5);  // 20 units a frame upwards
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    app.StepFrames(2);
    const float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, released);
    app.Advance(5.0);
    // Compared exactly: the slowdown has to end in a full stop, not in an ever smaller speed.
    EXPECT_EQ(scroll->velocity(), (Vector2{}));
    EXPECT_LE(content->anchoredPosition().y, 400 + 1e-3f);
}

// The wheel moves the list straight, never past its ends even when elastic, and only over it.
TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    auto wheel = [this](Vector2 at, float notches) {
        events.Scroll(W(at), {0, notches});
        app.Step(1.f / 60);
        return content->anchoredPosition().y;
    };
    // The checks below suit a sensitivity from about 36.4 to 200: 1 + 10 notches must cover the
    // 400 of travel (400 / 11), and two notches back must not overshoot the top end.
    const float notch = scroll->scrollSensitivity;
    EXPECT_NEAR(wheel({360, 640}, -1), notch, 1e-3f) << "a turn towards the player shows what lies below";
    EXPECT_NEAR(wheel({360, 640}, -10), 400, 1e-3f);
    EXPECT_NEAR(wheel({360, 640}, 2), 400 - 2 * notch, 1e-3f);
    EXPECT_NEAR(wheel({360, 640}, 20), 0, 1e-3f);
    app.Advance(1.0);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f) << "nothing to spring back from";
    // The view covers x 210 to 510 and y 540 to 740, so this point lies outside it.
    EXPECT_NEAR(wheel({100, 100}, -3), 0, 1e-3f) << "not over the list";
    scroll->vertical = false;
    EXPECT_NEAR(wheel({360, 640}, -3), 0, 1e-3f) << "a locked list stays";
}

// A flexible grid as a scroll list's content: as many columns as its width holds, and it grows to
// every row its cells fill, from a height of nothing.
TEST_F(WidgetTest, FlexibleGridGrowsToAllTheRowsItsCellsFill) {
    Node& grid = canvas->CreateChild("grid");
    grid.SetSizeDelta({340, 0});
    auto* layout = grid.AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    grid.AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Node*> cells;
    for (int i = 0; i < 10; ++i) cells.push_back(&grid.CreateChild("c" + std::to_string(i)));
    // Three columns need 3 * 100 + 2 * 10 = 320 of the 340 and a fourth would need 430, so ten
    // cells make four rows. No frame is stepped, so this one call has to both place the cells and
    // grow the grid from height 0.
    layout->LayoutNow();
    EXPECT_NEAR(grid.size().y, 4 * 50 + 3 * 20, 1e-3f);  // three a row, four rows
    const Rect g = grid.WorldRect();
    EXPECT_NEAR(g.yMax() - cells[9]->WorldRect().yMax(), 3 * 70, 1e-3f) << "the last row is laid out too";
}

TEST_F(WidgetTest, GridPlacesActiveChildrenInRowsAndFitsItsContent) {
    Node& grid = canvas->CreateChild("grid");
    grid.SetSizeDelta({400, 0});
    auto* layout = grid.AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    // Left 5, right 0, top 7 and bottom 3.
    layout->padding = {5, 0, 7, 3};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    grid.AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Node*> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(&grid.CreateChild("c" + std::to_string(i)));
    cells[1]->SetActive(false);
    layout->LayoutNow();

    EXPECT_NEAR(grid.size().y, 7 + 50 + 20 + 50 + 3, 1e-3f);  // two rows for five active cells
    // Offsets from the grid's top-left corner to each cell's top-left corner.
    const Rect g = grid.WorldRect();
    struct Case {
        int cell;
        Vector2 offset;
    };
    // An inactive cell takes no slot, so cell 2 moves up to the second column at 5 + 100 + 10 =
    // 115, and cell 4 opens the second row at 7 + 50 + 20 = 77.
    for (const Case& c :
         std::vector<Case>{{0, {5, 7}}, {2, {115, 7}}, {3, {225, 7}}, {4, {5, 77}}, {5, {115, 77}}}) {
        const Rect r = cells[std::size_t(c.cell)]->WorldRect();
        EXPECT_NEAR(r.xMin() - g.xMin(), c.offset.x, 1e-3f) << c.cell;
        EXPECT_NEAR(g.yMax() - r.yMax(), c.offset.y, 1e-3f) << c.cell;
        EXPECT_NEAR(r.width, 100, 1e-3f);
    }

    cells[1]->SetActive(true);  // noticed on the next frame
    app.Step(1.f / 60);
    EXPECT_NEAR(cells[1]->WorldRect().xMin() - g.xMin(), 115, 1e-3f);
}

TEST_F(WidgetTest, VerticalLayoutStacksChildrenAndAlignsThem) {
    Node& column = canvas->CreateChild("column");
    column.SetSizeDelta({300, 500});
    auto* layout = column.AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->childAlignment = LayoutGroup::Alignment::UpperCenter;
    Node& a = column.CreateChild("a");
    a.SetSizeDelta({100, 40});
    Node& b = column.CreateChild("b");
    b.SetSizeDelta({200, 60});
    b.SetPivot({0, 0});  // placement must not depend on the child's pivot
    app.Step(1.f / 60);
    // Centring leaves half the spare width on the left: (300 - 100) / 2 = 100 for `a` and (300 -
    // 200) / 2 = 50 for `b`. Downwards, `b` starts after the 40 of `a` and the spacing of 10.
    const Rect c = column.WorldRect();
    EXPECT_NEAR(a.WorldRect().xMin() - c.xMin(), 100, 1e-3f);
    EXPECT_NEAR(c.yMax() - a.WorldRect().yMax(), 0, 1e-3f);
    EXPECT_NEAR(b.WorldRect().xMin() - c.xMin(), 50, 1e-3f);
    EXPECT_NEAR(c.yMax() - b.WorldRect().yMax(), 50, 1e-3f);
}

}  // namespace
