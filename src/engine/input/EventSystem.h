#pragma once
// Turns the window's pointer and back key into events on the scene. An app service
// (app.Service<EventSystem>()): input handed to it is queued and delivered at the start of the next
// frame, before any Update.
//
// Routing: the press goes to the topmost raycast target under the pointer and bubbles up its parents
// to the first component that handles the press. A drag begins once the pointer has moved more than
// dragThreshold pixels from the press point and goes to the first drag handler up from the pressed
// target; its first delta is the whole way from the press point, so the deltas of a drag add up to
// the pointer's way since the press. On release the press handler hears OnPointerUp, then
// OnPointerClick when the pointer is still over the same object and no drag began, and only then
// does the drag end (OnEndDrag).
// The game is single-touch: while one pointer is down, other pointers are ignored.

#include <vector>

#include "engine/Math.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class App;
class Graphic;

class EventSystem {
  public:
    explicit EventSystem(App& app);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Window coordinates: pixels, origin at the top left, y down (as SDL and the harness give them).
    void PointerDown(Vector2 windowPixel, int pointerId = 0);
    void PointerMove(Vector2 windowPixel, int pointerId = 0);
    void PointerUp(Vector2 windowPixel, int pointerId = 0);
    // The mouse wheel turned by `notches` (y up) with the pointer at that window pixel: goes to the
    // first scroll handler up from the topmost target there.
    void Scroll(Vector2 windowPixel, Vector2 notches);
    // The back (escape) key: BackKeyDown() answers true during exactly the next frame.
    void BackKey() { backKeyPending_ = true; }
    [[nodiscard]] bool BackKeyDown() const { return backKeyDown_; }

    // Every graphic that would take the pointer at this screen point, topmost first.
    [[nodiscard]] std::vector<Graphic*> Raycast(Vector2 screenPoint) const;
    // Whether a graphic can take the pointer at this screen point, ignoring what lies above it.
    [[nodiscard]] static bool IsHitBy(const Graphic& graphic, Vector2 screenPoint);

    [[nodiscard]] Vector2 WindowToScreen(Vector2 windowPixel) const;
    [[nodiscard]] bool isPointerDown() const { return pointerDown_; }
    // The pointer's state while it is down.
    [[nodiscard]] const PointerEventData& pointer() const { return pointer_; }

    // Delivers the queued input now; the frame hook calls it at the start of every frame.
    void ProcessInput();

    // The default threshold for a screen density: a tenth of the dpi, rounded up.
    [[nodiscard]] static int DragThresholdFor(float dpi);

    // Pixels the pointer must move past, from the press point, before a drag begins.
    int dragThreshold;

  private:
    enum class Kind { Down, Move, Up, Scroll };
    struct Queued {
        Kind kind;
        Vector2 screen;
        int pointerId;
        Vector2 notches{};
    };

    void Press(Vector2 screen, int pointerId);
    void Move(Vector2 screen, int pointerId);
    void Release(Vector2 screen, int pointerId);
    void Wheel(Vector2 screen, Vector2 notches);
    [[nodiscard]] Node* TopTarget(Vector2 screen) const;
    void RememberClick(Node* pressed);

    App& app_;
    int hookId_ = 0;
    std::vector<Queued> queue_;
    bool backKeyPending_ = false;
    bool backKeyDown_ = false;
    bool pointerDown_ = false;
    PointerEventData pointer_;
    WeakRef<Node> lastClicked_;
    double lastClickTime_ = -1;
    int lastClickCount_ = 0;
};

}  // namespace engine
