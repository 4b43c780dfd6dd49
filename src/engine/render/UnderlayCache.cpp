#include "engine/render/UnderlayCache.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using Signature = std::vector<std::uint8_t>;

template <class... T>
void Put(Signature& out, const T&... values) {
    static_assert(((std::is_arithmetic_v<T> || std::is_pointer_v<T>)&&...));
    (out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&values),
                reinterpret_cast<const std::uint8_t*>(&values) + sizeof(T)),
     ...);
}

// Length first, so that "ab" + "c" and "a" + "bc" sign differently.
void PutString(Signature& out, const std::string& s) {
    Put(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

void PutRect(Signature& out, const Rect& r) {
    Put(out, r.x, r.y, r.width, r.height);
}

void PutColor(Signature& out, const Color& c) {
    Put(out, c.r, c.g, c.b, c.a);
}

bool Covers(const Rect& r, const Rect& screen) {
    return r.xMin() <= screen.xMin() && r.yMin() <= screen.yMin() && r.xMax() >= screen.xMax() &&
           r.yMax() >= screen.yMax();
}

// Every item of every frame is asked, so the cheap questions come first. The screens' shades are
// translucent by their own colour; one faded only by a canvas group is drawn as usual.
bool IsShade(const Component& component, const Rect& screen) {
    auto* image = dynamic_cast<const Image*>(&component);
    if (!image || image->color().a >= 1 || (!image->hasSprite() && !image->solidColor)) return false;
    const Node& node = image->node();
    const Affine2 m = node.LocalToWorldMatrix();
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || !Covers(node.WorldRect(), screen)) return false;
    if (image->EffectiveAlpha() < Renderer::kVisibleAlpha) return false;
    const auto clip = RectMask2D::ClipRect(node);
    return !clip || Covers(*clip, screen);
}

}  // namespace

UnderlayCache::UnderlayCache(SDL_Renderer* renderer, Renderer& owner, App& app)
    : renderer_(renderer), owner_(owner), app_(app) {}

UnderlayCache::~UnderlayCache() {
    if (picture_) SDL_DestroyTexture(picture_);
}

std::size_t UnderlayCache::End(const std::vector<DrawOrder::Entry>& items, const Rect& screen) {
    for (std::size_t i = items.size(); i > 0; --i)
        if (IsShade(*items[i - 1].component, screen)) return i;
    return 0;
}

void UnderlayCache::ShadeEnds(const std::vector<DrawOrder::Entry>& items, const Rect& screen) {
    ends_.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (IsShade(*items[i].component, screen)) ends_.push_back(i + 1);
}

namespace {

// Whether both signatures begin with the same n bytes. Each item's part is self-delimiting (fixed fields,
// strings after their length), so equal bytes up to an item's end mean equal items up to there.
bool SamePrefix(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t n) {
    return a.size() >= n && b.size() >= n && std::equal(a.begin(), a.begin() + std::ptrdiff_t(n), b.begin());
}

}  // namespace

// Pop-ups stack (the video offer over the theme dialog), and the top one fades in while the ones below
// stand still: of the underlays ending at each shade, the longest that held still since the last frame
// is the one to keep.
std::size_t UnderlayCache::Draw(const std::vector<DrawOrder::Entry>& items, const Rect& screen,
                                SDL_Color clear, const DrawItems& draw) {
    if (!enabled || broken_) return 0;
    ShadeEnds(items, screen);
    const std::size_t signable = ends_.empty() ? 0 : Sign(items, screen, clear, current_);
    if (signable == 0) {
        previous_.clear();
        return 0;
    }
    std::size_t still = 0;  // how many of the underlays held still
    for (std::size_t j = signable; j > 0 && still == 0; --j)
        if (SamePrefix(current_, previous_, offsets_[j - 1])) still = j;
    std::size_t shownAt = 0;  // which underlay the picture shows, counted from 1; 0: none of this frame's
    for (std::size_t j = 0; pictureValid_ && j < signable && shownAt == 0; ++j)
        if (ends_[j] == shownEnd_ && offsets_[j] == shown_.size() &&
            SamePrefix(current_, shown_, shown_.size()))
            shownAt = j + 1;
    std::swap(previous_, current_);  // previous_ is now this frame's
    if (shownAt != 0 && shownAt >= still) {
        Show();
        ++framesFromPicture_;
        return shownEnd_;
    }
    if (still == 0) return 0;
    const std::size_t end = ends_[still - 1];
    // A longer underlay over the one the picture shows is drawn on top of it: only the items between.
    if (!Build(shownAt != 0 ? shownEnd_ : 0, end, clear, draw)) {
        pictureValid_ = false;
        return 0;
    }
    shown_.assign(previous_.begin(), previous_.begin() + std::ptrdiff_t(offsets_[still - 1]));
    shownEnd_ = end;
    pictureValid_ = true;
    ++picturesBuilt_;
    Show();
    return end;
}

// Signs the items up to the last shade and notes where each underlay's part ends; returns how many of
// the underlays could be signed (an item that cannot be signed ends the count).
std::size_t UnderlayCache::Sign(const std::vector<DrawOrder::Entry>& items, const Rect& screen,
                                SDL_Color clear, Signature& out) {
    out.clear();
    offsets_.clear();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    PutRect(out, screen);
    Put(out, w, h, clear.r, clear.g, clear.b, clear.a);
    std::size_t i = 0;
    for (const std::size_t end : ends_) {
        for (; i < end; ++i)
            if (!SignItem(*items[i].component, out)) return offsets_.size();
        offsets_.push_back(out.size());
    }
    return offsets_.size();
}

// Everything Renderer::DrawImage and Renderer::DrawText read of an item; particles, or anything else the
// renderer may learn to draw, cannot be signed here and keep the underlay from being kept.
bool UnderlayCache::SignItem(const Component& component, Signature& out) {
    const Node& node = component.node();
    const Affine2 m = node.LocalToWorldMatrix();
    Put(out, &component, m.a, m.b, m.c, m.d, m.tx, m.ty);
    PutRect(out, node.rect());
    const auto clip = RectMask2D::ClipRect(node);
    Put(out, clip.has_value());
    if (clip) PutRect(out, *clip);
    if (auto* image = dynamic_cast<const Image*>(&component)) {
        Put(out, std::uint8_t(1), image->EffectiveAlpha(), int(image->type), int(image->fillMethod),
            image->fillOrigin, image->fillAmount, image->fillClockwise, image->preserveAspect,
            image->solidColor);
        PutColor(out, image->color());
        PutString(out, image->atlas());
        PutString(out, image->sprite());
        // As loaded so far: an item the drawing skips (off the screen, masked away) has its page loaded
        // by nothing, signing included; one it draws got its texture in the frame that drew it.
        const Renderer::SpriteFrame* frame =
            image->hasSprite() ? owner_.LoadedSprite(image->atlas(), image->sprite()) : nullptr;
        Put(out, frame ? frame->texture : nullptr);
        if (frame) {
            Put(out, frame->source.x, frame->source.y, frame->source.w, frame->source.h, frame->left,
                frame->right, frame->top, frame->bottom, frame->pixelsPerUnit, frame->plain.has_value());
            if (frame->plain) Put(out, frame->plain->r, frame->plain->g, frame->plain->b, frame->plain->a);
        }
        // A picture handed over at runtime has no texture until it is drawn, and a replaced one may
        // get its texture at the freed one's address: its version tells them apart.
        if (image->atlas() == RuntimeSprites::kAtlas) {
            const RuntimeSprites::Entry* entry = app_.Service<RuntimeSprites>().Find(image->sprite());
            Put(out, entry ? entry->version : std::uint64_t(0));
        }
        return true;
    }
    if (auto* text = dynamic_cast<const Text*>(&component)) {
        Put(out, std::uint8_t(2), text->EffectiveAlpha(), text->fontSize, int(text->alignment),
            int(text->style), text->bestFit, text->minSize, text->maxSize, text->wrap);
        PutColor(out, text->color());
        PutColor(out, text->outline);
        PutString(out, text->font);
        PutString(out, text->text());
        return true;
    }
    return false;
}

// Items [from, end) drawn into the picture, as they would be on screen: on the picture as it is (it shows
// the items before `from`), or from 0 on the target's clear colour.
bool UnderlayCache::Build(std::size_t from, std::size_t end, SDL_Color clear, const DrawItems& draw) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Texture* const screen = SDL_GetRenderTarget(renderer_);
    const SDL_Texture* const kept = picture_;
    if (!MakePicture(w, h)) return false;
    if (picture_ != kept) from = 0;  // a new picture shows nothing yet
    if (SDL_SetRenderTarget(renderer_, picture_) != 0) {
        Log::Warning(std::string("the covered table is drawn every frame: ") + SDL_GetError());
        broken_ = true;
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (from == 0) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    draw(from, end);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, screen);
    return true;
}

// A picture of the target's size and pixel format, so that blending into it gives what blending into
// the target would.
bool UnderlayCache::MakePicture(int width, int height) {
    if (picture_ && width_ == width && height_ == height) return true;
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Texture* screen = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(screen, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture_) {
        Log::Warning(std::string("the covered table is drawn every frame: ") + SDL_GetError());
        broken_ = true;
        return false;
    }
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    width_ = width;
    height_ = height;
    return true;
}

void UnderlayCache::Show() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
}

}  // namespace engine
