#pragma once
// A scroll list: dragging moves its content inside the viewport. Past the content's ends an elastic
// list gives way less and less and springs back when released; a clamped one stops at the ends.
// Released with speed, the content glides on and slows down (inertia).
// Positions are the content's anchored position; bounds are compared in the viewport's space.

#include "engine/Math.h"
#include "engine/WeakRef.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IScrollHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Node;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of the speed left after one second
    float scrollSensitivity = 90;     // content units one wheel notch moves
    UIEvent<Vector2> onValueChanged;  // the normalized position, whenever the content moved

    [[nodiscard]] Node* content() const { return content_.Get(); }
    void SetContent(Node* content);
    // The visible window; the list's own node when none is set.
    [[nodiscard]] Node* viewport() const;
    void SetViewport(Node* viewport);

    [[nodiscard]] Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    [[nodiscard]] bool isDragging() const { return dragging_; }

    // 0 at the left/bottom end, 1 at the right/top end of the content.
    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;
    // The wheel moves the content straight and never past its ends (it has no release to spring from).
    void OnScroll(const PointerEventData& eventData) override;

    // The distance the content would have to move to sit inside its limits; zero when it does.
    [[nodiscard]] Vector2 Offset() const { return CalculateOffset({}); }
    // How far a pull of `overStretching` really moves an elastic list of that view size.
    [[nodiscard]] static float RubberDelta(float overStretching, float viewSize);

  protected:
    void OnDisable() override;
    void Update() override;

  private:
    struct Bounds {
        Vector2 min, max;
        [[nodiscard]] Vector2 size() const { return max - min; }
    };
    [[nodiscard]] Bounds ViewBounds() const;
    [[nodiscard]] Bounds ContentBounds() const;
    [[nodiscard]] Vector2 CalculateOffset(Vector2 delta) const;
    [[nodiscard]] bool LocalCursor(Vector2 screen, Vector2& local) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);

    WeakRef<Node> content_;
    WeakRef<Node> viewport_;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartCursor_;
    Vector2 contentStartPosition_;
    Vector2 previousPosition_;
};

}  // namespace engine
