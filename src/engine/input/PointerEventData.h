#pragma once
// What a pointer handler learns about the pointer. Positions are in screen (world) space: pixels,
// origin at the bottom left, y up. Objects are held weakly: a handler may destroy what it was given.

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/WeakRef.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // where the pointer is now
    Vector2 pressPosition;  // where it went down
    Vector2 delta;          // movement since the previous event; a drag's first: since the press
    Vector2 scrollDelta;    // wheel notches of a scroll event, y up
    int clickCount = 0;     // presses on the same object within 0.3 s of the last click
    bool dragging = false;  // a drag began (the pointer moved past the drag threshold)
    bool eligibleForClick = false;

    WeakRef<Node> pointerCurrentRaycast;  // the topmost target under the pointer at the last event
    WeakRef<Node> rawPointerPress;        // the topmost target under the press
    WeakRef<Node> pointerPress;           // the node whose component took the press
    WeakRef<Node> pointerDrag;            // the node whose component receives the drag
};

}  // namespace engine
