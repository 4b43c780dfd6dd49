#pragma once
// Draws the app's node tree with an SDL renderer: images from sprite atlases (tint, alpha, nine-slice,
// horizontal, vertical and radial fills), texts and live particles, in drawing order. Every frame reuses the
// same buffers; textures, atlases and rendered texts are cached, so the steady state loads and allocates
// nothing.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/WeakRef.h"
#include "engine/render/ScaledSpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

class App;
class Canvas;
class Graphic;
class Node;
class Image;
class ParticleSystem;
class Text;
class UnderlayCache;

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, App& app);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and draws every active node of the app.
    void Render();
    // The frame after one of these, drawn again only where it changed when all that changed since is
    // texts' words (a clock's new second): the area there is cleared and everything over it drawn in
    // order, clipped to it, so the target holds the same picture as after Render. Answers that area in
    // target pixels (empty: nothing to draw), or none when it drew the whole frame as Render does.
    // Software renderer only (elsewhere always the whole frame): the target must keep its last picture.
    std::optional<SDL_Rect> RenderChanged();
    [[nodiscard]] SDL_Renderer* sdl() const { return renderer_; }
    Color clearColor{0.05f, 0.25f, 0.12f, 1};
    // At this alpha or less an image is a touch blocker, not something to see: it is not drawn.
    static constexpr float kVisibleAlpha = 1.5f / 255.f;
    // What lies under a pop-up's shade, kept as one picture; software renderer only, else null.
    [[nodiscard]] UnderlayCache* underlay() const { return underlay_.get(); }

    struct SpriteFrame {
        SDL_Texture* texture = nullptr;  // loaded when the sprite is first drawn
        std::filesystem::path page;
        SDL_Rect source{};                               // pixels on the atlas page
        float left = 0, right = 0, top = 0, bottom = 0;  // nine-slice borders in pixels
        float pixelsPerUnit = 1;                         // atlas pixels per reference unit
        std::optional<SDL_Color> plain;                  // one opaque colour throughout (software only)
        bool opaqueCentre = false;  // no see-through pixel inside its borders (software only, small sprites)
    };
    // How a text is drawn: the pixel size (its font size, or with best fit the largest step that fits its
    // rect) and the size of the rendered block in pixels; none when there is nothing to draw.
    struct TextFit {
        int pixelSize = 0;
        int wrapWidth = 0;  // 0: one line
        int width = 0, height = 0;
        float scale = 1;  // screen pixels per local unit of the text's node
    };
    [[nodiscard]] std::optional<TextFit> FitText(const Text& text);

    // Nine-sliced pictures scaled into the software renderer's cache so far.
    [[nodiscard]] std::size_t slicedPicturesBuilt() const {
        return scaledSprites_ ? scaledSprites_->slicedBuilt() : 0;
    }

    // The frame of a sprite, or nullptr when the atlas or the frame does not exist (logged once).
    const SpriteFrame* FindSprite(const std::string& atlas, const std::string& name);
    // The same as far as drawing has needed it so far, loading nothing: nullptr while its atlas or page
    // has not been asked for (or does not exist).
    [[nodiscard]] const SpriteFrame* LoadedSprite(const std::string& atlas, const std::string& name) const;

    // ---- the turned screen, ahead
    // On the software renderer, frames where nothing moves scale the pictures the screen would show
    // turned (width and height swapped) into the cache, a frame's allowance at a time and drawing
    // nothing, so the frame that turns copies them instead of scaling them. Render does it after such a
    // frame; a window that does not draw those frames calls PrepareWhileIdle on them, which answers
    // whether there is more to build.
    bool PrepareWhileIdle();
    [[nodiscard]] bool turnAheadPending() const {
        return scaledSprites_ && prepareTurnAhead && turnAhead_.pending;
    }
    // Whether still frames have work ahead: a hidden dialog's pictures, decoded pages, the turn's pictures.
    [[nodiscard]] bool stillWorkPending() const;
    bool prepareTurnAhead = true;  // off: a turn scales each of its pictures when it first shows

    // ---- what an opaque panel hides
    // An image that lies wholly under the opaque part of an image drawn after it is not drawn: a
    // full-screen dialog's panel hides most of the table, which a frame that changes under it would
    // otherwise blend item by item. Off: every item is drawn (to compare the two, and to measure).
    bool skipHidden = true;
    // Images the last frame did not draw because they were hidden.
    [[nodiscard]] std::size_t hiddenLastFrame() const { return hiddenLastFrame_; }
    // New pixels a rehearsal may build in one idle frame; a larger picture (the background) on its own.
    static constexpr std::size_t kTurnPixelsPerFrame = 128u << 10;
    // Passes over the turned screen so far, each building up to a frame's allowance.
    [[nodiscard]] std::size_t turnRehearsals() const { return turnAhead_.rehearsals; }
    // Pixels of the pictures scaled into the software renderer's cache so far.
    [[nodiscard]] std::size_t scaledPixelsBuilt() const {
        return scaledSprites_ ? scaledSprites_->pixelsBuilt() : 0;
    }

  private:
    struct Atlas {
        std::unordered_map<std::string, SpriteFrame> frames;
    };
    void DrawItem(const DrawOrder::Entry& item, const Rect& screen);
    void DrawParticles(const ParticleSystem& system);
    // Answers false when nothing can show through the clip (outside the area being drawn).
    bool SetClip(const std::optional<Rect>& clip);
    void DrawImage(const Image& image);
    void DrawText(const Text& text);
    [[nodiscard]] static float TextScale(const Affine2& m);
    [[nodiscard]] int TextPixelSize(const Text& text, float scale);
    [[nodiscard]] static int TextWrapWidth(const Text& text, float scale);
    void DrawQuad(SDL_Texture* texture, const Vector2 corners[4], const float uv[4], SDL_Color color,
                  const std::optional<SDL_Color>& plain = std::nullopt);
    void DrawPolygon(SDL_Texture* texture, const std::vector<Vector2>& points,
                     const std::vector<Vector2>& uvs, SDL_Color color);
    void DrawSliced(const Image& image, const SpriteFrame& frame, SDL_Color color);
    struct SlicedBorders {
        float l, r, t, b;
    };
    [[nodiscard]] static SlicedBorders BordersOf(const Image& image, const SpriteFrame& frame);
    // Where an upright nine-slice lands on screen and its borders there; none when it is turned or
    // mirrored, or on a renderer without the scaled cache.
    struct SlicedCopy {
        SDL_Rect dst;
        ScaledSpriteCache::Slices slices;
    };
    [[nodiscard]] std::optional<SlicedCopy> UprightSliced(const Image& image, const SpriteFrame& frame) const;
    void PrepareAhead();
    // Whether a draw item can show on `screen`; its mask's window in `clip`.
    [[nodiscard]] bool Shows(const DrawOrder::Entry& item, const Rect& screen,
                             std::optional<Rect>& clip) const;
    void TurnAheadAfterFrame();
    void FindHidden(std::size_t underlayEnd);
    [[nodiscard]] std::optional<Rect> OpaqueRect(const Image& image) const;
    bool MakePageWhileStill();
    void WorkAheadAfterFrame();
    bool WorkAheadWhileStill();
    bool BuildSlicedAhead();
    void RehearseTurn();
    // ---- redrawing where only words changed
    [[nodiscard]] SDL_Color ClearSdl() const;
    [[nodiscard]] bool OnlyWordsChanged() const;
    [[nodiscard]] std::optional<SDL_Rect> AreaOfNewWords() const;
    void DrawArea(const SDL_Rect& area);
    void StartNotingWords();
    void NoteWords(const Text& text, const Vector2 corners[4], bool outlined);
    void FinishNotingWords(bool underlaid);
    [[nodiscard]] bool NewWordsInside(const SDL_Rect& area) const;
    void DecodePageAhead(const std::string& atlasName, const std::string& name);
    void CollectSliced(const Node& root);
    bool BuildSliced(const Image& image);
    void DrawRadial(const Image& image, const SpriteFrame* frame, SDL_Color color);
    [[nodiscard]] Vector2 ToWindow(Vector2 world) const;
    Atlas* LoadAtlas(const std::string& name);
    const SpriteFrame* FindRuntimeSprite(const std::string& name);
    void ForgetScaled(SDL_Texture* source) {
        if (scaledSprites_ && source) scaledSprites_->Forget(source);
    }

    SDL_Renderer* renderer_;
    App& app_;
    TextureCache textures_;
    TextCache texts_;
    std::unique_ptr<ScaledSpriteCache> scaledSprites_;  // software renderer only
    std::unique_ptr<UnderlayCache> underlay_;           // software renderer only
    std::unordered_map<std::string, std::unique_ptr<Atlas>> atlases_;
    struct RuntimeFrame {
        SpriteFrame frame;
        std::uint64_t version = 0;
    };
    std::unordered_map<std::string, RuntimeFrame> runtimeFrames_;  // pictures of RuntimeSprites
    std::unordered_set<std::string> pagesDecoding_;                // atlas pages on their way from a worker
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // a worker's picture outlives no renderer
    std::deque<WeakRef<Image>> slicedAhead_;  // sliced pictures of a hidden subtree still to build
    struct SlicedKey {
        SDL_Texture* texture;
        int sx, sy, w, h;
        std::uint32_t rgb;
        bool operator==(const SlicedKey&) const = default;
    };
    std::vector<SlicedKey> slicedBuilt_;       // of the present subtree: forty list rows share one picture
    std::vector<DrawOrder::Entry> drawItems_;  // kept across frames: the order is rebuilt in place
    // Per item of drawItems_: hidden by what is drawn after it; and hidden by what is drawn after it on
    // the same side of the underlay's end (an underlay kept as a picture must not lack what a panel
    // above it hid when the picture was drawn, since the panel may move while the picture stays).
    std::vector<char> hidden_, hiddenUnder_;
    std::vector<Rect> covers_, coversUnder_;
    std::size_t hiddenLastFrame_ = 0;
    bool turnGoesFirst_ = false;   // which of the still frames' work ahead comes first, in turns
    bool builtAhead_ = false;      // this frame built a hidden dialog's picture ahead
    std::size_t fadesBefore_ = 0;  // faded copies blended by the end of the last frame
    struct TurnAhead {
        bool pending = true;             // something changed since the last rehearsal that finished
        SDL_Texture* nowhere = nullptr;  // one pixel: what a rehearsal draws lands off it
        std::vector<DrawOrder::Entry> items;
        std::size_t rehearsals = 0;
        // Only texts took new words since every picture was ready: the next passes draw texts alone.
        bool textsOnly = false;
        std::uint64_t readyAt = ~std::uint64_t{0};  // App::changesBesideTexts when that was so
        std::vector<Canvas*> roots;                 // the root canvases the turn lays out again
        std::uint64_t rootsAt = ~std::uint64_t{0};  // App::changesBesideTexts when they were found
    } turnAhead_;
    struct Words {
        struct Shown {
            const Text* text;  // safe while App::changesBesideTexts stays the same: none was removed
            std::string words;
            std::optional<SDL_Rect> footprint;  // where its last drawing landed, in target pixels
        };
        std::vector<Shown> shown;                         // every text of the last frame's drawing order
        std::unordered_map<const Text*, SDL_Rect> drawn;  // while noting: what each text covered
        bool noting = false;
        bool valid = false;      // a whole frame has been noted
        bool underlaid = false;  // it was drawn over the picture under a pop-up
        std::uint64_t changesAt = 0;
        int width = 0, height = 0;     // of the target then
        std::optional<SDL_Rect> area;  // while drawing an area: every clip is cut to it
    } words_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    float screenHeight_ = 0;
    int rendererWidth_ = 0, rendererHeight_ = 0;
};

}  // namespace engine
