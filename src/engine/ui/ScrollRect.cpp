/*
 * Moves a content node inside a viewport by drag, wheel, inertia and spring-back. The input
 * handlers and Update work out a wanted anchored position, ask CalculateOffset what gap it would
 * leave at an edge, correct it according to the movement type and pass it to SetContentPosition,
 * which reports the change. OnDrag does nothing until OnBeginDrag has succeeded. During a drag
 * Update only measures speed; after the release it spends that speed on gliding or springing back.
 * Bounds are worked out afresh from the nodes at each use.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/App.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Axis 0 is x and any other value y, which lets the per-axis loops below share one body.
float& Ref(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards `target` (the usual smooth-damp), so an over-pulled list
// settles back without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True once the step has reached or crossed the target from the side it started on. The output
    // then snaps to the target, which also makes the velocity 0.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

// Speed gathered on the old content must not carry over to the new one.
void ScrollRect::SetContent(Node* content) {
    content_ = content ? content->Weak() : WeakRef<Node>{};
    StopMovement();
}

Node* ScrollRect::viewport() const {
    if (Node* v = viewport_.Get()) return v;
    return &node();
}

void ScrollRect::SetViewport(Node* viewport) {
    viewport_ = viewport ? viewport->Weak() : WeakRef<Node>{};
}

// The result grows ever more slowly and stays below viewSize, with the sign of the pull. A pull of
// 100 in a view of 400 gives (1 - 1 / 1.1375) * 400, about 48.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const Rect r = viewport()->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// The content's box in the viewport's local space, widened on each axis to at least the view's
// size. CalculateOffset relies on that: closing a gap at one edge cannot open one at the other.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Node* c = content();
    if (!c) return {};
    const Rect r = c->rect();
    // Content space to world, then world to viewport space.
    const Affine2 toView = viewport()->LocalToWorldMatrix().Inverse() * c->LocalToWorldMatrix();
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    // All four corners are needed, since under rotation any of them can be the extreme one.
    for (Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()},
                           Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()}}) {
        const Vector2 p = toView.Apply(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as filling it, placed by its pivot, so it can't scroll.
    const Bounds view = ViewBounds();
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view.size(), axis) - Axis(b.size(), axis);
        if (excess <= 0) continue;
        // The pivot decides which edge stays put. With a view of 0 to 400 and content from 250 to
        // 350, pivot 1 gives centre 300 - 300 * 0.5 = 150 and bounds of -50 to 350, so the upper
        // edge holds.
        const float centre =
            (Axis(b.min, axis) + Axis(b.max, axis)) / 2 - excess * (Axis(pivot, axis) - 0.5f);
        Ref(b.min, axis) = centre - Axis(view.size(), axis) / 2;
        Ref(b.max, axis) = centre + Axis(view.size(), axis) / 2;
    }
    return b;
}

// The correction to add after moving the content by delta, so that no gap shows at an edge. With a
// view of 0 to 400 and content from -50 to 900, a delta of 80 puts the left edge at 30 and the
// answer is -30. Switched-off axes and unrestricted lists get 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content()) return offset;
    const Bounds view = ViewBounds();
    Bounds b = ContentBounds();
    if (horizontal) {
        b.min.x += delta.x;
        b.max.x += delta.x;
        if (b.min.x > view.min.x)
            offset.x = view.min.x - b.min.x;
        else if (b.max.x < view.max.x)
            offset.x = view.max.x - b.max.x;
    }
    if (vertical) {
        b.min.y += delta.y;
        b.max.y += delta.y;
        if (b.max.y < view.max.y)
            offset.y = view.max.y - b.max.y;
        else if (b.min.y > view.min.y)
            offset.y = view.min.y - b.min.y;
    }
    return offset;
}

// The viewport does not move with the content, so cursor positions taken in its space stay
// comparable throughout a drag.
bool ScrollRect::LocalCursor(Vector2 screen, Vector2& local) const {
    return viewport()->ScreenPointToLocalPoint(screen, local);
}

// An axis that is switched off keeps its place, and listeners are called only after a real move.
void ScrollRect::SetContentPosition(Vector2 position) {
    Node* c = content();
    if (!c) return;
    Vector2 next = c->anchoredPosition();
    if (horizontal) next.x = position.x;
    if (vertical) next.y = position.y;
    if (next == c->anchoredPosition()) return;
    c->SetAnchoredPosition(next);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
    // On failure dragging_ stays false, so the following OnDrag calls are ignored.
    if (!content() || !LocalCursor(eventData.position, pointerStartCursor_)) return;
    contentStartPosition_ = content()->anchoredPosition();
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
    Vector2 cursor;
    if (!dragging_ || !content() || !LocalCursor(eventData.position, cursor)) return;
    // Measured from the start of the drag rather than added up per event, so the content returns
    // with the cursor after an over-pull.
    Vector2 position = contentStartPosition_ + (cursor - pointerStartCursor_);
    // The bounds reflect where the content is now, so the delta must be relative to its current
    // position, not to the drag's start.
    const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        // The offset has just pinned the content to its limit; this gives back the softened part
        // of the pull. For 100 past the end of a 400 view, the offset is -100 and about 48 is
        // added back.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentPosition(position);
}

// The velocity is kept, so Update can glide on with it.
void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& eventData) {
    Node* c = content();
    if (!c || dragging_) return;
    Vector2 delta = eventData.scrollDelta * scrollSensitivity;
    // A turn away from the player shows what lies above: the content moves down; a turn to the right
    // shows what lies to the right.
    delta = {horizontal ? -delta.x : 0, vertical ? -delta.y : 0};
    // A turn that only concerns a switched-off axis leaves a running glide alone.
    if (delta == Vector2{}) return;
    velocity_ = {};
    Vector2 position = c->anchoredPosition() + delta;
    if (movementType != MovementType::Unrestricted)
        position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Update() {
    Node* c = content();
    if (!c) return;
    const float dt = app().clock().deltaTime();
    // A stopped clock moves nothing, and the speed measurement below divides by dt.
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = Ref(velocity_, axis);
            // Each axis picks its own case: spring back when past an end, otherwise glide,
            // otherwise stand still.
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                Ref(position, axis) = SmoothDamp(
                    Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to 135 after one second, however many frames that
                // took.
                speed *= std::pow(decelerationRate, dt);
                // The decay alone would only approach 0, so a speed under one unit per second
                // counts as stopped.
                if (std::fabs(speed) < 1) speed = 0;
                Ref(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        const Vector2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        // Smooths out uneven frames: the new measurement weighs 0.16 at a dt of 0.016 and replaces
        // the old speed completely from 0.1 seconds up.
        velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.f, dt * 10));
    }
    // Recorded outside a drag as well, so the first measurement of a drag does not span earlier
    // movement.
    previousPosition_ = c->anchoredPosition();
}

Vector2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(b.size(), axis) - Axis(view.size(), axis);
        const float past = Axis(view.min, axis) - Axis(b.min, axis);
        // With a view of 0 to 400 and content from -150 to 850, past is 150 and hidden 600, giving
        // 0.25. An over-pulled list gives values outside 0 to 1. With nothing hidden there is no
        // share to divide, so the answer is 0 or 1.
        Ref(result, axis) = hidden <= 0 ? (past > 0 ? 1.f : 0.f) : past / hidden;
    }
    return result;
}

// Each axis reports its own move, so a change on both calls the listeners twice.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

// Inverts normalizedPosition: value 0.25 with 600 hidden puts the content's lower edge 150 before
// the view's. The value is not clamped, and the horizontal and vertical switches are not
// consulted.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    Node* c = content();
    if (!c) return;
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    const float hidden = Axis(b.size(), axis) - Axis(view.size(), axis);
    const float wantedMin = Axis(view.min, axis) - value * hidden;
    // Content bounds move one to one with the anchored position when the content is unrotated and
    // unscaled inside the viewport, as a scroll list's content is.
    Vector2 position = c->anchoredPosition();
    Ref(position, axis) += wantedMin - Axis(b.min, axis);
    // Ignores rounding-sized moves, which would otherwise stop a glide and call the listeners.
    if (std::fabs(Axis(position, axis) - Axis(c->anchoredPosition(), axis)) <= 0.01f) return;
    c->SetAnchoredPosition(position);
    velocity_ = {};
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
