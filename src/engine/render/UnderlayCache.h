#pragma once
// Under a pop-up the software renderer spends most of a frame on what the pop-up covers: the whole table
// blended again, then the pop-up's shade blended over the whole screen, though nothing there has moved.
// So everything drawn up to and including the last full-screen translucent shade (the underlay) is kept
// as one picture, and a frame whose underlay is unchanged copies that picture once, opaque, and draws only
// what lies above it.
//
// Unchanged means: the signature of everything the drawing of those items reads (which component, where
// on screen, colour and fade, sprite and its texture, fill, clip, text and its size, the screen and its
// clear colour) is byte for byte the one the picture was drawn from. An underlay that moves (a shade
// fading in, a card sliding under a closing dialog) is drawn as usual, and the picture is built once it
// has held still for a frame. With pop-ups stacked, the longest underlay that held still is kept: the
// one under the theme dialog while a pop-up over it fades in. Live particles change every frame without a
// trace in any field, so an underlay holding them is never kept.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

class App;
class Renderer;

class UnderlayCache {
  public:
    // Draws items [first, last) of the frame's list onto the renderer's present target.
    using DrawItems = std::function<void(std::size_t first, std::size_t last)>;

    UnderlayCache(SDL_Renderer* renderer, Renderer& owner, App& app);
    ~UnderlayCache();
    UnderlayCache(const UnderlayCache&) = delete;
    UnderlayCache& operator=(const UnderlayCache&) = delete;

    // Covers the whole target with the underlay of `items` (from the picture, built first when due) and
    // returns the first item still to draw; 0 when nothing was drawn and the frame is to be drawn as usual.
    std::size_t Draw(const std::vector<DrawOrder::Entry>& items, const Rect& screen, SDL_Color clear,
                     const DrawItems& draw);

    // One past the last visible, translucent image that covers the whole screen upright; 0 without one.
    [[nodiscard]] static std::size_t End(const std::vector<DrawOrder::Entry>& items, const Rect& screen);

    // Off: every frame is drawn item by item (to compare the two, and to measure).
    bool enabled = true;
    // Frames drawn from the picture, and pictures drawn, since the start.
    [[nodiscard]] std::size_t framesFromPicture() const { return framesFromPicture_; }
    [[nodiscard]] std::size_t picturesBuilt() const { return picturesBuilt_; }

  private:
    using Signature = std::vector<std::uint8_t>;
    void ShadeEnds(const std::vector<DrawOrder::Entry>& items, const Rect& screen);
    std::size_t Sign(const std::vector<DrawOrder::Entry>& items, const Rect& screen, SDL_Color clear,
                     Signature& out);
    bool SignItem(const Component& component, Signature& out);
    bool Build(std::size_t from, std::size_t end, SDL_Color clear, const DrawItems& draw);
    bool MakePicture(int width, int height);
    void Show();

    SDL_Renderer* renderer_;
    Renderer& owner_;
    App& app_;
    SDL_Texture* picture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool pictureValid_ = false;
    bool broken_ = false;               // the renderer cannot draw into a texture: never tried again
    std::vector<std::size_t> ends_;     // this frame's: one past each shade, in drawing order
    std::vector<std::size_t> offsets_;  // where the signature of the items up to each of them ends
    Signature current_;                 // this frame's, up to the last shade it could sign
    Signature previous_;                // last frame's
    Signature shown_;                   // what the picture holds: the items up to shownEnd_
    std::size_t shownEnd_ = 0;
    std::size_t framesFromPicture_ = 0;
    std::size_t picturesBuilt_ = 0;
};

}  // namespace engine
