#pragma once
// The software renderer scales and tints slowly but copies unscaled pictures fast. So on it, a sprite
// drawn upright is scaled and tinted once into a texture of its on-screen size, and every later frame
// copies that texture as it is. Entries are keyed by source, size and tint; the least recently used go
// first when the cache is full.
//
// Blending is most of a frame's cost there, and most of what a table shows is opaque inside (card faces
// and backs, panels, the background) with soft edges. So each entry remembers its opaque core: Copy
// draws that core without blending and blends only the rim around it.
//
// A fade in motion (a screen fading in) draws each picture at another alpha every frame, too many to
// keep a faded copy of. SDL's software blitter has no fast loop for a picture's own alpha times an alpha
// modulation, so the cache blends those itself: the picture and the target's pixels under it are read,
// blended four pixels at a time, and put back with one unblended copy.

#include <SDL.h>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class ScaledSpriteCache {
  public:
    explicit ScaledSpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledSpriteCache();
    ScaledSpriteCache(const ScaledSpriteCache&) = delete;
    ScaledSpriteCache& operator=(const ScaledSpriteCache&) = delete;

    // A texture of exactly w x h pixels showing `source` (part `src`) tinted by rgb; nullptr if the
    // renderer cannot make one.
    SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint);
    // The same for a nine-sliced sprite: corners kept at `border` pixels (l, r, t, b on screen, from the
    // sprite's borders sl, sr, st, sb), edges and centre stretched.
    struct Slices {
        int sl, sr, st, sb;  // in sprite pixels
        int l, r, t, b;      // on screen
    };
    SDL_Texture* GetSliced(SDL_Texture* source, const SDL_Rect& src, int w, int h, SDL_Color tint,
                           const Slices& s);

    // Draws a texture from this cache at `dst` (its own size) with the given alpha: unfaded, its opaque
    // core is copied without blending and only the rest is blended.
    // Faded, it is blended whole, here; an alpha it keeps being drawn with gets a faded copy of its own.
    void Copy(SDL_Texture* texture, const SDL_Rect& dst, Uint8 alpha);

    // Blends `n` ARGB pixels of a picture over `dst` (ARGB or XRGB) as a blend with an alpha modulation
    // of `fade` does: each pixel's alpha is scaled by fade / 255. Public for tests.
    static void BlendFaded(const Uint32* src, Uint32* dst, std::size_t n, Uint8 fade);
    // Faded copies drawn so far by the cache's own blend rather than by SDL's.
    [[nodiscard]] std::size_t fadesBlended() const { return fadesBlended_; }

    // The largest opaque rectangle found around the centre of a w x h ARGB picture: the centre row's
    // opaque run, grown up and down while whole; empty when the centre is not opaque. Public for tests.
    static SDL_Rect OpaqueCore(const Uint32* pixels, int w, int h);
    // Where `core`, an opaque rectangle of a sw x sh picture, is certainly still opaque once the picture is
    // stretched to w x h with nearest or bilinear sampling: a pixel whose samples all fall inside it.
    // Empty when nothing is. Public for tests.
    static SDL_Rect StretchedCore(const SDL_Rect& core, int sw, int sh, int w, int h);
    // The same for a sw x sh sprite nine-sliced to w x h by `slices`: each of the nine parts is stretched on
    // its own, so each axis maps part by part. Public for tests.
    static SDL_Rect SlicedCore(const SDL_Rect& core, int sw, int sh, int w, int h, const Slices& slices);

    // The one opaque colour of a small picture (part `src` of `source`), if every pixel has it. Such a
    // picture scaled and tinted is a filled rectangle: the full-screen dim behind a pop-up then costs a
    // fill, not a screen-sized scaled copy built on its first frame and blended at every alpha of its fade.
    [[nodiscard]] std::optional<SDL_Color> PlainColour(SDL_Texture* source, const SDL_Rect& src);
    // Fills `dst` with `colour` tinted by `tint`, blended by the tint's alpha.
    void FillPlain(SDL_Color colour, const SDL_Rect& dst, SDL_Color tint);
    // Fills `dst` with `colour` blended by its alpha, as a filled rectangle in the blend mode does, inside
    // the target and the clip: a pop-up's shade covers the screen, and SDL's blended fill takes about 20
    // instructions a pixel. False (nothing drawn) when the target cannot be read back.
    bool BlendFill(const SDL_Rect& dst, SDL_Color colour);
    // The pixels the software renderer fills for a rectangle given in fractions of a pixel.
    static SDL_Rect FilledPixels(const SDL_FRect& r) {
        return {int(r.x), int(r.y), std::max(int(r.w), 1), std::max(int(r.h), 1)};
    }
    // Blends `n` pixels of `dst` (ARGB or XRGB) with `colour` as BlendFill does. Public for tests.
    static void BlendFillRow(Uint32* dst, std::size_t n, SDL_Color colour);
    // Fills blended so far by the cache's own blend rather than by SDL's.
    [[nodiscard]] std::size_t fillsBlended() const { return fillsBlended_; }
    static constexpr int kPlainCheckPixels = 1024;
    // Whether part `src` of `source` has no see-through pixel; false for a part larger than
    // kOpaqueCheckPixels, which is not read. An image drawn from such a part hides what lies under it.
    [[nodiscard]] bool OpaqueThroughout(SDL_Texture* source, const SDL_Rect& src);
    static constexpr int kOpaqueCheckPixels = 4096;

    // Every picture made from `source`, which is about to go: a texture made later may get its address.
    void Forget(SDL_Texture* source);

    // How many nine-sliced pictures have been scaled so far for a frame or ahead of a dialog (each is a
    // slow build, once per size); a rehearsal's count only in pixelsBuilt.
    [[nodiscard]] std::size_t slicedBuilt() const { return slicedBuilt_; }
    // Pixels of every picture built so far, faded copies left out.
    [[nodiscard]] std::size_t pixelsBuilt() const { return pixelsBuilt_; }

    // A rehearsal asks for the pictures of a screen nobody sees yet, to have them ready when it shows.
    // Until EndRehearsal, Get and GetSliced build only what fits `allowance` new pixels (a larger picture
    // only as the first of the rehearsal, on its own), and make room by pushing out only entries nobody
    // asked for in the last kRehearsalSparesFrames frames and not kept ahead; a picture passed over
    // answers nullptr. Copy draws nothing, so no fade is counted as used.
    void BeginRehearsal(std::size_t allowance);
    // Answers whether a picture was passed over for the allowance, so another rehearsal has work left.
    bool EndRehearsal();
    // Whether a rehearsal is on: its drawing lands nowhere, so a picture passed over is not to be drawn
    // some other way either.
    [[nodiscard]] bool rehearsing() const { return rehearsal_.has_value(); }
    // Whether the rehearsal has passed a picture over: what it asks for after that waits too.
    [[nodiscard]] bool rehearsalFull() const { return rehearsal_ && rehearsal_->passedOver; }
    // A frame is being drawn: what it asks for counts as shown now.
    void StartFrame() { ++frame_; }
    static constexpr std::uint64_t kRehearsalSparesFrames = 300;  // five seconds of moving frames
    // About 20 MB of RGBA: a full table in both orientations and a dialog's panels built ahead; one entry
    // may take half (a background up to 1080 x 1920).
    static constexpr std::size_t kMaxPixels = 5u << 20;
    // While on, what is asked for is a hidden dialog's, built ahead of its showing: kept from rehearsals.
    void KeepAhead(bool on) { keepingAhead_ = on; }

  private:
    class DrawingInto;
    SDL_Rect ReadOpaqueCore(SDL_Texture* scaled, int w, int h) const;
    // The pixels of part `src` of `source` as ARGB, or empty when they cannot be read.
    [[nodiscard]] std::vector<Uint32> ReadPart(SDL_Texture* source, const SDL_Rect& src);
    SDL_Texture* Faded(SDL_Texture* texture, Uint8 alpha);
    bool BlendFadedCopy(SDL_Texture* texture, const SDL_Rect& dst, Uint8 alpha);
    [[nodiscard]] SDL_Rect VisiblePart(const SDL_Rect& dst) const;
    [[nodiscard]] Uint32 BlendingFormat() const;
    SDL_Texture* Scratch(Uint32 format, int w, int h);
    void ForgetUnmadeFades();
    void DropFades(SDL_Texture* base);
    struct Key;
    SDL_Texture* Make(const Key& key, SDL_Texture* source, SDL_Color tint, const std::function<void()>& draw);
    SDL_Texture* Create(int w, int h);
    void Paint(SDL_Texture* scaled, const Key& key, SDL_Texture* source, SDL_Color tint,
               const std::function<void()>& draw);
    [[nodiscard]] static bool IsUntintedEnlargement(const Key& key, SDL_Color tint);
    [[nodiscard]] static bool IsSliced(const Key& key);
    bool FillRowsStretched(SDL_Texture* source, const SDL_Rect& from, const SDL_Rect& to);
    bool BlendOnTarget(const SDL_Rect& shown, const std::function<void(Uint32* row, int y)>& blend);
    void DrawSlices(SDL_Texture* source, const SDL_Rect& src, const Key& key,
                    const std::vector<Uint32>* pixels = nullptr);
    bool PaintStretched(SDL_Texture* scaled, const Key& key, SDL_Texture* source);
    void FindCore(SDL_Texture* scaled, int w, int h);
    SDL_Texture* Lookup(const Key& key);
    void Remember(const Key& key, SDL_Texture* texture, int w, int h);
    static std::uint32_t Rgb(SDL_Color c);
    [[nodiscard]] bool MayBuild(int w, int h);
    bool MakeRoom(std::size_t pixels, bool forRehearsal);
    void Drop(std::list<Key>::iterator position);
    [[nodiscard]] bool IsStaged(int w, int h) const;
    SDL_Texture* BuildInStages(const Key& key, SDL_Texture* source, SDL_Color tint,
                               const std::function<void()>& draw);
    void DropStaged();
    struct Key {
        SDL_Texture* source;
        int sx, sy, sw, sh, w, h;
        std::uint32_t rgb;
        int slices[8];
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture;
        std::list<Key>::iterator position;
        std::uint64_t shownInFrame = 0, rehearsedInFrame = 0;
        bool keptAhead = false;
    };
    void Stamp(Entry& entry) const;
    struct FadedKey {
        SDL_Texture* base;
        Uint8 alpha;
        bool operator==(const FadedKey&) const = default;
    };
    struct FadedKeyHash {
        std::size_t operator()(const FadedKey& k) const;
    };
    struct FadedEntry {
        int uses = 0;
        SDL_Texture* texture = nullptr;  // made once the alpha has been drawn often enough
    };

    SDL_Renderer* renderer_;
    std::list<Key> lru_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<SDL_Texture*, SDL_Rect> cores_;  // only entries with a core worth splitting off
    // Cores learnt while painting, from the sprite's own pixels, until FindCore takes them.
    std::unordered_map<SDL_Texture*, SDL_Rect> paintedCores_;
    std::unordered_map<FadedKey, FadedEntry, FadedKeyHash> faded_;  // dies with its base entry
    std::size_t pixels_ = 0;
    std::size_t slicedBuilt_ = 0;
    std::size_t pixelsBuilt_ = 0;
    struct Rehearsal {
        std::size_t allowance = 0;
        std::size_t built = 0;
        bool passedOver = false;
        bool askedForStaged = false;
    };
    std::optional<Rehearsal> rehearsal_;
    struct Staged {
        Key key;
        SDL_Texture* texture;
        int step;  // 1: drawn next, 2: its core found next, and then kept
    };
    std::optional<Staged> staged_;  // its pixels count as the cache's already
    std::uint64_t frame_ = 1;
    bool keepingAhead_ = false;
    // What a faded copy blends: the picture's part on screen, and the target's pixels under it, which go
    // back in one unblended copy.
    std::vector<Uint32> fadeSource_;
    SDL_Texture* scratch_ = nullptr;
    Uint32 scratchFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    int scratchW_ = 0, scratchH_ = 0;
    std::size_t fadesBlended_ = 0;
    std::size_t fillsBlended_ = 0;
    static constexpr int kStableUses = 30;  // about half a second of frames at one alpha
    static constexpr int kMaxFadesPerEntry = 4;
    static constexpr std::size_t kMaxFadedCounts = 512;
    // Pictures smaller than this are blended whole: a split costs four more copies.
    static constexpr std::size_t kCoreCheckPixels = 2048;
};

}  // namespace engine
