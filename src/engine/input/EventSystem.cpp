#include "engine/input/EventSystem.h"

#include <cmath>
#include <utility>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

constexpr double kMultiClickSeconds = 0.3;

WeakRef<Node> WeakOf(Node* n) {
    return n ? n->Weak() : WeakRef<Node>{};
}

template <class Handler>
std::vector<Handler*> HandlersOn(const Node& n) {
    std::vector<Handler*> found;
    for (auto& c : n.components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled()) found.push_back(h);
    return found;
}

template <class... Handlers>
bool HandlesAny(const Node& n) {
    return (!HandlersOn<Handlers>(n).empty() || ...);
}

// The first node from `start` up its parents with an active handler of one of the kinds.
template <class... Handlers>
Node* FindHandler(Node* start) {
    for (Node* n = start; n; n = n->parent())
        if (HandlesAny<Handlers...>(*n)) return n;
    return nullptr;
}

// Handlers are collected first: one of them may add or remove components while the others wait.
template <class Handler, class Call>
void Execute(const WeakRef<Node>& target, Call call) {
    Node* n = target.Get();
    if (!n) return;
    for (Handler* h : HandlersOn<Handler>(*n)) call(*h);
}

bool BlockedByGroup(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        for (auto* group : n->GetComponents<CanvasGroup>())
            if (group->enabled() && !group->blocksRaycasts) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem(App& app) : dragThreshold(DragThresholdFor(app.screen().dpi)), app_(app) {
    hookId_ = app_.AddFrameHook(App::FramePhase::Input, [this] { ProcessInput(); });
}

EventSystem::~EventSystem() {
    app_.RemoveFrameHook(hookId_);
}

int EventSystem::DragThresholdFor(float dpi) {
    // An unknown density (0) would make every jitter a drag; assume a common phone density.
    if (!(dpi > 0)) dpi = 160;
    return int(std::ceil(dpi / 10.f));
}

Vector2 EventSystem::WindowToScreen(Vector2 windowPixel) const {
    return {windowPixel.x, float(app_.screen().height) - windowPixel.y};
}

void EventSystem::PointerDown(Vector2 windowPixel, int pointerId) {
    queue_.push_back({Kind::Down, WindowToScreen(windowPixel), pointerId});
}

void EventSystem::PointerMove(Vector2 windowPixel, int pointerId) {
    queue_.push_back({Kind::Move, WindowToScreen(windowPixel), pointerId});
}

void EventSystem::PointerUp(Vector2 windowPixel, int pointerId) {
    queue_.push_back({Kind::Up, WindowToScreen(windowPixel), pointerId});
}

void EventSystem::ProcessInput() {
    backKeyDown_ = std::exchange(backKeyPending_, false);
    if (queue_.empty() && !backKeyDown_) return;
    // What input sets off may take a few frames to show; the app stays awake for them.
    app_.RequestFrameIn(0);
    if (queue_.empty()) return;
    Canvas::UpdateRootCanvases(app_);  // hit-test against this frame's screen
    // Handlers may queue more input; it waits for the next frame.
    auto events = std::exchange(queue_, {});
    for (const Queued& e : events) {
        switch (e.kind) {
            case Kind::Down:
                Press(e.screen, e.pointerId);
                break;
            case Kind::Move:
                Move(e.screen, e.pointerId);
                break;
            case Kind::Up:
                Release(e.screen, e.pointerId);
                break;
        }
    }
}

// ---- hit test

bool EventSystem::IsHitBy(const Graphic& graphic, Vector2 screenPoint) {
    if (!graphic.raycastTarget() || !graphic.isActiveAndEnabled()) return false;
    const Node& n = graphic.node();
    return n.ContainsScreenPoint(screenPoint) && !BlockedByGroup(n) &&
           RectMask2D::IsVisibleAt(n, screenPoint);
}

std::vector<Graphic*> EventSystem::Raycast(Vector2 screenPoint) const {
    const auto drawn = DrawOrder::Graphics(app_);
    std::vector<Graphic*> hits;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if (IsHitBy(**it, screenPoint)) hits.push_back(*it);
    return hits;
}

Node* EventSystem::TopTarget(Vector2 screen) const {
    const auto hits = Raycast(screen);
    return hits.empty() ? nullptr : &hits.front()->node();
}

// ---- pointer

void EventSystem::Press(Vector2 screen, int pointerId) {
    if (pointerDown_) return;  // single touch: a second finger changes nothing
    pointerDown_ = true;
    pointer_ = {};
    pointer_.pointerId = pointerId;
    pointer_.position = pointer_.pressPosition = screen;
    pointer_.eligibleForClick = true;

    Node* target = TopTarget(screen);
    pointer_.pointerCurrentRaycast = pointer_.rawPointerPress = WeakOf(target);
    // A component that only handles clicks still owns the press, so its click can follow.
    Node* pressed = FindHandler<IPointerDownHandler>(target);
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(target);
    pointer_.pointerPress = WeakOf(pressed);
    pointer_.pointerDrag = WeakOf(FindHandler<IBeginDragHandler, IDragHandler>(target));

    const bool repeat =
        pressed && lastClicked_.Get() == pressed && app_.clock().time() - lastClickTime_ < kMultiClickSeconds;
    pointer_.clickCount = repeat ? lastClickCount_ + 1 : 1;

    Execute<IPointerDownHandler>(pointer_.pointerPress,
                                 [this](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
}

void EventSystem::Move(Vector2 screen, int pointerId) {
    if (!pointerDown_ || pointerId != pointer_.pointerId) return;
    pointer_.delta = screen - pointer_.position;
    if (pointer_.delta == Vector2{}) return;
    pointer_.position = screen;

    if (!pointer_.dragging && pointer_.pointerDrag &&
        (screen - pointer_.pressPosition).Length() > float(dragThreshold)) {
        pointer_.dragging = true;
        pointer_.eligibleForClick = false;
        // The way within the threshold belongs to the drag: its first step carries all of it, so
        // whatever follows the deltas stays under the pointer instead of trailing by the threshold.
        pointer_.delta = screen - pointer_.pressPosition;
        Execute<IBeginDragHandler>(pointer_.pointerDrag,
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    }
    if (pointer_.dragging)
        Execute<IDragHandler>(pointer_.pointerDrag, [this](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(Vector2 screen, int pointerId) {
    if (!pointerDown_ || pointerId != pointer_.pointerId) return;
    Move(screen, pointerId);  // a release away from the last position is a last movement
    pointer_.delta = {};

    Node* over = TopTarget(screen);
    pointer_.pointerCurrentRaycast = WeakOf(over);
    Execute<IPointerUpHandler>(pointer_.pointerPress,
                               [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });

    Node* pressed = pointer_.pointerPress.Get();
    if (pressed && pointer_.eligibleForClick && !pointer_.dragging &&
        FindHandler<IPointerClickHandler>(over) == pressed) {
        RememberClick(pressed);
        Execute<IPointerClickHandler>(pointer_.pointerPress,
                                      [this](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging)
        Execute<IEndDragHandler>(pointer_.pointerDrag, [this](IEndDragHandler& h) { h.OnEndDrag(pointer_); });

    pointerDown_ = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress = {};
    pointer_.pointerDrag = {};
}

void EventSystem::RememberClick(Node* pressed) {
    lastClicked_ = WeakOf(pressed);
    lastClickTime_ = app_.clock().time();
    lastClickCount_ = pointer_.clickCount;
}

}  // namespace engine
