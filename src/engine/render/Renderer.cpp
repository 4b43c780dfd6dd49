#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/WorkerTasks.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PixelMemory.h"
#include "engine/render/RuntimeSprites.h"
#include "engine/render/SpritePreload.h"
#include "engine/render/UnderlayCache.h"
#include "engine/resources/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Uint8 ToByte(float v) {
    return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c, float alpha) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(alpha)};
}

// The canvas groups' fade over a node, as Graphic::EffectiveAlpha takes it, without a list.
float GroupAlpha(const Node& node) {
    float alpha = 1;
    for (const Node* n = &node; n; n = n->parent())
        for (const auto& c : n->components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && !c->isDestroying())
                alpha *= group->alpha;
    return alpha;
}

// The texture coordinates of a sprite's frame on its atlas page: u0, v0, u1, v1; the whole page without one.
struct FrameUv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    explicit FrameUv(const Renderer::SpriteFrame* frame) {
        if (!frame) return;
        int tw = 1, th = 1;
        SDL_QueryTexture(frame->texture, nullptr, nullptr, &tw, &th);
        u0 = float(frame->source.x) / float(tw), u1 = float(frame->source.x + frame->source.w) / float(tw);
        v0 = float(frame->source.y) / float(th), v1 = float(frame->source.y + frame->source.h) / float(th);
    }
};

// Particles draw in the UI's order too, after their own node's graphics; nothing touches them.
bool LiveParticles(const Component& c) {
    auto* particles = dynamic_cast<const ParticleSystem*>(&c);
    return particles && particles->IsAlive();
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, App& app)
    : renderer_(renderer), app_(app), textures_(renderer), texts_(renderer, app.generatedDir() / "Fonts") {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE))
        scaledSprites_ = std::make_unique<ScaledSpriteCache>(renderer);
    // A GPU blends the covered table and the shade at no cost worth a picture's upkeep.
    if (scaledSprites_) underlay_ = std::make_unique<UnderlayCache>(renderer, *this, app);
    // The scaled copies of a text go with its texture: the next text's texture may get the same address.
    texts_.onEvict = [this](SDL_Texture* texture) { ForgetScaled(texture); };
    ImageDecoder::InitOnce();  // the loaders' set-up, before a worker decodes a page
    drawItems_.reserve(1024);
    vertices_.reserve(4096);
    indices_.reserve(8192);
}

Renderer::~Renderer() {
    if (turnAhead_.nowhere) SDL_DestroyTexture(turnAhead_.nowhere);
    for (auto& [name, runtime] : runtimeFrames_)
        if (runtime.frame.texture) SDL_DestroyTexture(runtime.frame.texture);
}

Vector2 Renderer::ToWindow(Vector2 world) const {
    // World space is y-up with the origin at the bottom left; the render target is y-down.
    return {world.x, screenHeight_ - world.y};
}

SDL_Color Renderer::ClearSdl() const {
    return {ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255};
}

void Renderer::Render() {
    SDL_GetRendererOutputSize(renderer_, &rendererWidth_, &rendererHeight_);
    screenHeight_ = float(app_.screen().height);
    if (scaledSprites_) scaledSprites_->StartFrame();
    PrepareAhead();
    StartNotingWords();
    DrawOrder::Collect(app_, drawItems_, LiveParticles);
    const Rect screen{0, 0, float(app_.screen().width), screenHeight_};
    const SDL_Color clear = ClearSdl();
    FindHidden(underlay_ && underlay_->enabled ? UnderlayCache::End(drawItems_, screen) : 0);
    const auto drawItems = [&](const std::vector<char>& hidden, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!hidden[i]) DrawItem(drawItems_[i], screen);
    };
    // The picture of what lies under a pop-up covers the whole target: no clear is needed under it.
    const std::size_t first =
        underlay_
            ? underlay_->Draw(drawItems_, screen, clear,
                              [&](std::size_t from, std::size_t to) { drawItems(hiddenUnder_, from, to); })
            : 0;
    if (first == 0) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    drawItems(first == 0 ? hidden_ : hiddenUnder_, first, drawItems_.size());
    SDL_RenderSetClipRect(renderer_, nullptr);
    FinishNotingWords(first > 0);
    WorkAheadAfterFrame();
}

// A decoded page's texture takes most of a frame to make (megabytes of new memory touched).
bool Renderer::MakePageWhileStill() {
    return textures_.MakeOneKept();
}

bool Renderer::Shows(const DrawOrder::Entry& item, const Rect& screen, std::optional<Rect>& clip) const {
    clip = RectMask2D::ClipRect(item.component->node());
    if (clip && (clip->width < 0.5f || clip->height < 0.5f)) return false;  // masked away entirely
    if (dynamic_cast<const ParticleSystem*>(item.component)) return true;
    // What lies off the screen, or outside its scroll list's window, costs nothing: it is neither
    // drawn nor scaled into the cache (a sliding dialog's rows then arrive a few at a time).
    const Rect bounds = item.component->node().WorldRect();
    return Overlaps(bounds, screen) && (!clip || Overlaps(bounds, *clip));
}

void Renderer::DrawItem(const DrawOrder::Entry& item, const Rect& screen) {
    std::optional<Rect> clip;
    if (!Shows(item, screen, clip)) return;
    if (!SetClip(clip)) return;
    if (auto* image = dynamic_cast<const Image*>(item.component))
        DrawImage(*image);
    else if (auto* text = dynamic_cast<const Text*>(item.component))
        DrawText(*text);
    else if (auto* particles = dynamic_cast<const ParticleSystem*>(item.component))
        DrawParticles(*particles);
}

// At the start of a frame, one piece of work for what a screen is about to show: the next atlas page goes
// to a worker to be decoded (next to nothing for the frame), or the next stretched picture of a hidden
// dialog is built. The loading screen's frames build most of them. A fade in motion (the game screen
// coming in) has no room for a picture beside its blending, so while one runs they wait for still
// frames.
void Renderer::PrepareAhead() {
    builtAhead_ = false;
    auto& preload = app_.Service<SpritePreload>();
    if (auto ahead = preload.Take()) {
        DecodePageAhead(ahead->atlas, ahead->name);
        return;
    }
    const std::size_t fades = scaledSprites_ ? scaledSprites_->fadesBlended() : 0;
    const bool fading = fades != fadesBefore_;
    fadesBefore_ = fades;
    if (!fading) builtAhead_ = BuildSlicedAhead();
}

// After a frame where nothing moves, one piece of the work that readies what is to come, unless the
// frame built a picture ahead already: a step of the turned screen's pictures, a decoded page's texture,
// a hidden dialog's picture. Each can take most of a frame, so a frame that moves does none of them (it
// only notes that the turned screen changed).
void Renderer::WorkAheadAfterFrame() {
    if (app_.IdleFor() <= 0) {
        TurnAheadAfterFrame();
        return;
    }
    if (!builtAhead_) WorkAheadWhileStill();
}

// The turn's pictures take turns with the rest, so that neither waits for the other to finish: the
// loading screen's still frames then build the turned background as they always did.
bool Renderer::WorkAheadWhileStill() {
    turnGoesFirst_ = !turnGoesFirst_;
    if (turnGoesFirst_ && turnAheadPending()) {
        RehearseTurn();
        return true;
    }
    if (BuildSlicedAhead() || MakePageWhileStill()) return true;
    if (!turnAheadPending()) return false;
    RehearseTurn();
    return true;
}

// One stretched picture of a hidden subtree into the cache, drawing nothing; false when there was none
// to build.
bool Renderer::BuildSlicedAhead() {
    auto& preload = app_.Service<SpritePreload>();
    if (!scaledSprites_) {
        while (preload.TakeSliced()) {
        }  // nothing is cached on a renderer that scales as it draws
        return false;
    }
    while (true) {
        if (slicedAhead_.empty()) {
            slicedBuilt_.clear();
            const auto root = preload.TakeSliced();
            if (!root) return false;
            if (const Node* node = root->Get()) CollectSliced(*node);
        }
        while (!slicedAhead_.empty()) {
            const WeakRef<Image> next = slicedAhead_.front();
            slicedAhead_.pop_front();
            if (const Image* image = next.Get(); image && BuildSliced(*image)) return true;
        }
    }
}

// Decoding a page takes longer than a frame for the larger ones (the ad creatives), so it runs on a worker;
// the texture is made on the main thread on a still frame after it is done (see WorkAheadAfterFrame). A draw
// that needs the page before it is decoded loads it as it always did, and the worker's picture is dropped.
void Renderer::DecodePageAhead(const std::string& atlasName, const std::string& name) {
    if (atlasName == RuntimeSprites::kAtlas) return;  // decoded on a worker already
    const Atlas* atlas = LoadAtlas(atlasName);
    const auto it = atlas->frames.find(name);
    if (it == atlas->frames.end() || it->second.texture) return;
    const std::filesystem::path page = it->second.page;
    if (textures_.Has(page) || !pagesDecoding_.insert(page.string()).second) return;
    auto decoded = std::make_shared<std::unique_ptr<SDL_Surface, SurfaceDeleter>>();
    app_.Service<WorkerTasks>().Run(
        [decoded, page] {
            decoded->reset(IMG_Load(page.c_str()));
            // The memory its texture will take, touched here rather than by the main thread.
            if (const SDL_Surface* surface = decoded->get())
                PixelMemory::TouchAhead(std::size_t(surface->h) * std::size_t(surface->w) * 4);
        },
        [this, alive = std::weak_ptr<bool>(alive_), decoded, page] {
            if (alive.expired()) return;
            pagesDecoding_.erase(page.string());
            textures_.Keep(page, std::move(*decoded));
        });
}

void Renderer::CollectSliced(const Node& root) {
    std::vector<Image*> images;
    root.GetComponentsInChildren<Image>(images, true);
    for (Image* image : images)
        if (image->type == Image::Type::Sliced && image->hasSprite())
            slicedAhead_.push_back(image->Weak<Image>());
}

// Scales one picture into the cache as DrawSliced would at the node's present size and tint; false when
// there was nothing new to build (not upright, no borders, or a picture of the same size already built).
bool Renderer::BuildSliced(const Image& image) {
    const SpriteFrame* frame = FindSprite(image.atlas(), image.sprite());
    if (!frame || (frame->left + frame->right + frame->top + frame->bottom) <= 0) return false;
    const auto copy = UprightSliced(image, *frame);
    if (!copy) return false;
    // The cache keys on the colour alone; the alpha only fades the copy.
    const SDL_Color tint = ToSdl(image.color(), 1.f);
    const SlicedKey key{
        frame->texture,  frame->source.x,
        frame->source.y, copy->dst.w,
        copy->dst.h,     (std::uint32_t(tint.r) << 16) | (std::uint32_t(tint.g) << 8) | tint.b};
    if (std::find(slicedBuilt_.begin(), slicedBuilt_.end(), key) != slicedBuilt_.end()) return false;
    slicedBuilt_.push_back(key);
    scaledSprites_->KeepAhead(true);
    const bool built = scaledSprites_->GetSliced(frame->texture, frame->source, copy->dst.w, copy->dst.h,
                                                 tint, copy->slices) != nullptr;
    scaledSprites_->KeepAhead(false);
    return built;
}

bool Renderer::SetClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, words_.area ? &*words_.area : nullptr);
        return true;
    }
    const Vector2 topLeft = ToWindow({clip->xMin(), clip->yMax()});
    SDL_Rect r{int(std::floor(topLeft.x)), int(std::floor(topLeft.y)), int(std::ceil(clip->width)),
               int(std::ceil(clip->height))};
    if (words_.area && !SDL_IntersectRect(&r, &*words_.area, &r)) return false;  // its window lies elsewhere
    SDL_RenderSetClipRect(renderer_, &r);
    return true;
}

// ---- atlases

Renderer::Atlas* Renderer::LoadAtlas(const std::string& name) {
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
    auto atlas = std::make_unique<Atlas>();
    const auto jsonPath = app_.generatedDir() / (name + ".json");
    SpriteAtlas table = SpriteAtlas::Load(jsonPath);
    for (const auto& [frameName, frame] : table.frames()) {
        if (frame.page < 0 || std::size_t(frame.page) >= table.pages().size()) continue;
        const auto& page = table.pages()[std::size_t(frame.page)];
        SpriteFrame f;
        // Pages load when a sprite on them is first drawn: 44 background pages are listed, one is shown.
        f.page = jsonPath.parent_path() / page.file;
        f.source = {frame.x, frame.y, frame.w, frame.h};
        f.left = float(frame.border.l);
        f.right = float(frame.border.r);
        f.top = float(frame.border.t);
        f.bottom = float(frame.border.b);
        f.pixelsPerUnit = table.scale() > 0 ? table.scale() : 1.f;
        atlas->frames.emplace(frameName, f);
    }
    auto* raw = atlas.get();
    atlases_.emplace(name, std::move(atlas));
    return raw;
}

const Renderer::SpriteFrame* Renderer::FindSprite(const std::string& atlasName, const std::string& name) {
    if (atlasName == RuntimeSprites::kAtlas) return FindRuntimeSprite(name);
    Atlas* atlas = LoadAtlas(atlasName);
    auto it = atlas->frames.find(name);
    if (it == atlas->frames.end()) return nullptr;
    SpriteFrame& frame = it->second;
    if (!frame.texture) {
        frame.texture = textures_.Get(frame.page);  // a failure is logged once there
        if (frame.texture && scaledSprites_) {
            frame.plain = scaledSprites_->PlainColour(frame.texture, frame.source);
            const SDL_Rect centre{frame.source.x + int(frame.left), frame.source.y + int(frame.top),
                                  frame.source.w - int(frame.left + frame.right),
                                  frame.source.h - int(frame.top + frame.bottom)};
            frame.opaqueCentre = frame.plain || scaledSprites_->OpaqueThroughout(frame.texture, centre);
        }
    }
    return frame.texture ? &frame : nullptr;
}

const Renderer::SpriteFrame* Renderer::LoadedSprite(const std::string& atlasName,
                                                    const std::string& name) const {
    if (atlasName == RuntimeSprites::kAtlas) {
        const auto it = runtimeFrames_.find(name);
        return it != runtimeFrames_.end() && it->second.frame.texture ? &it->second.frame : nullptr;
    }
    const auto atlas = atlases_.find(atlasName);
    if (atlas == atlases_.end()) return nullptr;
    const auto it = atlas->second->frames.find(name);
    return it != atlas->second->frames.end() && it->second.texture ? &it->second : nullptr;
}

// ---- geometry

void Renderer::DrawQuad(SDL_Texture* texture, const Vector2 corners[4], const float uv[4], SDL_Color color,
                        const std::optional<SDL_Color>& plain) {
    // corners: bottom-left, bottom-right, top-right, top-left in world space; uv: u0, v0, u1, v1.
    if (texture && corners[0].y == corners[1].y && corners[0].x == corners[3].x &&
        corners[1].x > corners[0].x && corners[3].y > corners[0].y) {
        // Upright and unmirrored: a plain copy, much faster than triangles on the software renderer.
        int tw = 1, th = 1;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const SDL_Rect src{int(std::lround(uv[0] * float(tw))), int(std::lround(uv[1] * float(th))),
                           int(std::lround((uv[2] - uv[0]) * float(tw))),
                           int(std::lround((uv[3] - uv[1]) * float(th)))};
        const Vector2 topLeft = ToWindow(corners[3]);
        const SDL_Rect dst{int(std::lround(topLeft.x)), int(std::lround(topLeft.y)),
                           int(std::lround(corners[1].x - corners[0].x)),
                           int(std::lround(corners[3].y - corners[0].y))};
        if (scaledSprites_ && plain) {
            scaledSprites_->FillPlain(*plain, dst, color);
            return;
        }
        if (scaledSprites_) {
            if (SDL_Texture* scaled = scaledSprites_->Get(texture, src, dst.w, dst.h, color)) {
                scaledSprites_->Copy(scaled, dst, color.a);
                return;
            }
            // Stretched here instead, a full-screen picture passed over would cost a rehearsal what
            // building it does, for a drawing that lands nowhere.
            if (scaledSprites_->rehearsing()) return;
        }
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopy(renderer_, texture, &src, &dst);
        return;
    }
    if (!texture && corners[0].y == corners[1].y && corners[0].x == corners[3].x &&
        corners[1].x > corners[0].x && corners[3].y > corners[0].y) {
        // An upright plain colour (a dialog's dimmer): a filled rectangle blends far faster than a
        // stretched texture or triangles on the software renderer.
        const Vector2 topLeft = ToWindow(corners[3]);
        const SDL_FRect dst{topLeft.x, topLeft.y, corners[1].x - corners[0].x, corners[3].y - corners[0].y};
        if (scaledSprites_ && color.a < 255 &&
            scaledSprites_->BlendFill(ScaledSpriteCache::FilledPixels(dst), color))
            return;
        SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    vertices_.clear();
    indices_.clear();
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[3], uv[3], uv[1], uv[1]};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = ToWindow(corners[i]);
        vertices_.push_back({{p.x, p.y}, color, {us[i], vs[i]}});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

void Renderer::DrawPolygon(SDL_Texture* texture, const std::vector<Vector2>& points,
                           const std::vector<Vector2>& uvs, SDL_Color color) {
    // A fan around points[0].
    if (points.size() < 3) return;
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 p = ToWindow(points[i]);
        vertices_.push_back({{p.x, p.y}, color, {uvs[i].x, uvs[i].y}});
    }
    for (int i = 1; i + 1 < int(points.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

void Renderer::DrawImage(const Image& image) {
    const float alpha = image.EffectiveAlpha();
    // At an alpha of 1/255 or less an image is a touch blocker (the screens lay full-screen ones over
    // the table): it would change no pixel a player can see, yet blending it costs a full screen.
    if (alpha < kVisibleAlpha) return;
    const SpriteFrame* frame = image.hasSprite() ? FindSprite(image.atlas(), image.sprite()) : nullptr;
    if (image.hasSprite() && !frame) return;  // a missing sprite leaves the image empty
    if (!image.hasSprite() && !image.solidColor) return;
    const SDL_Color color = ToSdl(image.color(), alpha);

    if (frame && image.type == Image::Type::Sliced &&
        (frame->left + frame->right + frame->top + frame->bottom) > 0) {
        DrawSliced(image, *frame, color);
        return;
    }
    if (image.type == Image::Type::Filled && (image.fillMethod == Image::FillMethod::Radial90 ||
                                              image.fillMethod == Image::FillMethod::Radial180 ||
                                              image.fillMethod == Image::FillMethod::Radial360)) {
        DrawRadial(image, frame, color);
        return;
    }

    Rect r = image.node().rect();
    auto [u0, v0, u1, v1] = FrameUv(frame);
    if (frame) {
        if (image.preserveAspect && frame->source.h > 0 && r.height > 0) {
            const float spriteAspect = float(frame->source.w) / float(frame->source.h);
            const float rectAspect = r.width / r.height;
            if (spriteAspect > rectAspect) {
                const float h = r.width / spriteAspect;
                r = {r.x, r.y + (r.height - h) / 2, r.width, h};
            } else {
                const float w = r.height * spriteAspect;
                r = {r.x + (r.width - w) / 2, r.y, w, r.height};
            }
        }
    }
    if (image.type == Image::Type::Filled) {
        const float f = std::clamp(image.fillAmount, 0.f, 1.f);
        if (f <= 0) return;
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            const float cut = r.width * (1 - f), ucut = (u1 - u0) * (1 - f);
            if (image.fillOrigin == 0)
                r.width -= cut, u1 -= ucut;
            else
                r.x += cut, r.width -= cut, u0 += ucut;
        } else {
            const float cut = r.height * (1 - f), vcut = (v1 - v0) * (1 - f);
            if (image.fillOrigin == 0)
                r.height -= cut, v0 += vcut;  // from the bottom: keep the lower part
            else
                r.y += cut, r.height -= cut, v1 -= vcut;
        }
    }
    const Affine2 m = image.node().LocalToWorldMatrix();
    const Vector2 corners[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}),
                                m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMin(), r.yMax()})};
    const float uv[4] = {u0, v0, u1, v1};
    DrawQuad(frame ? frame->texture : nullptr, corners, uv, color, frame ? frame->plain : std::nullopt);
}

// Borders in local units; shrunk evenly when the rect is smaller than the two borders.
Renderer::SlicedBorders Renderer::BordersOf(const Image& image, const SpriteFrame& frame) {
    const Rect r = image.node().rect();
    float l = frame.left / frame.pixelsPerUnit, rt = frame.right / frame.pixelsPerUnit;
    float t = frame.top / frame.pixelsPerUnit, b = frame.bottom / frame.pixelsPerUnit;
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (t + b > r.height && t + b > 0) {
        const float k = r.height / (t + b);
        t *= k, b *= k;
    }
    return {l, rt, t, b};
}

std::optional<Renderer::SlicedCopy> Renderer::UprightSliced(const Image& image,
                                                            const SpriteFrame& frame) const {
    const Affine2 m0 = image.node().LocalToWorldMatrix();
    if (!scaledSprites_ || m0.b != 0 || m0.c != 0 || m0.a <= 0 || m0.d <= 0) return std::nullopt;
    const Rect r = image.node().rect();
    const SlicedBorders k = BordersOf(image, frame);
    const Vector2 topLeft = ToWindow(m0.Apply({r.xMin(), r.yMax()}));
    SlicedCopy copy;
    copy.dst = {int(std::lround(topLeft.x)), int(std::lround(topLeft.y)), int(std::lround(r.width * m0.a)),
                int(std::lround(r.height * m0.d))};
    copy.slices = {int(frame.left),
                   int(frame.right),
                   int(frame.top),
                   int(frame.bottom),
                   int(std::lround(k.l * m0.a)),
                   int(std::lround(k.r * m0.a)),
                   int(std::lround(k.t * m0.d)),
                   int(std::lround(k.b * m0.d))};
    return copy;
}

void Renderer::DrawSliced(const Image& image, const SpriteFrame& frame, SDL_Color color) {
    // Upright: the whole nine-slice is built once at its screen size and copied.
    if (const auto copy = UprightSliced(image, frame)) {
        if (SDL_Texture* built = scaledSprites_->GetSliced(frame.texture, frame.source, copy->dst.w,
                                                           copy->dst.h, color, copy->slices)) {
            scaledSprites_->Copy(built, copy->dst, color.a);
            return;
        }
        if (scaledSprites_->rehearsing()) return;  // passed over: it waits for the next rehearsal
    }
    const Rect r = image.node().rect();
    int tw = 1, th = 1;
    SDL_QueryTexture(frame.texture, nullptr, nullptr, &tw, &th);
    const auto [l, rt, t, b] = BordersOf(image, frame);
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    const float sx = float(frame.source.x), sy = float(frame.source.y);
    const float sw = float(frame.source.w), sh = float(frame.source.h);
    const float us[4] = {sx / tw, (sx + frame.left) / tw, (sx + sw - frame.right) / tw, (sx + sw) / tw};
    // Texture v grows downwards: the bottom row of the rect samples the bottom of the sprite.
    const float vs[4] = {(sy + sh) / th, (sy + sh - frame.bottom) / th, (sy + frame.top) / th, sy / th};
    const Affine2 m = image.node().LocalToWorldMatrix();
    vertices_.clear();
    indices_.clear();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = ToWindow(m.Apply({xs[i], ys[j]}));
            vertices_.push_back({{p.x, p.y}, color, {us[i], vs[j]}});
        }
    const bool fillCenter = true;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!fillCenter && i == 1 && j == 1) continue;
            const int a = j * 4 + i, bb = a + 1, c = a + 5, d = a + 4;
            for (int k : {a, bb, c, a, c, d}) indices_.push_back(k);
        }
    SDL_RenderGeometry(renderer_, frame.texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

void Renderer::DrawRadial(const Image& image, const SpriteFrame* frame, SDL_Color color) {
    // A pie of the rect: from the origin side, sweeping clockwise (or not) by fillAmount of a full turn.
    const float f = std::clamp(image.fillAmount, 0.f, 1.f);
    if (f <= 0) return;
    const Rect r = image.node().rect();
    const FrameUv uv(frame);  // a named object: the lambda below takes it by reference
    SDL_Texture* texture = frame ? frame->texture : nullptr;
    const Vector2 c = r.center();
    static constexpr float kStartAngles[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    const float start = kStartAngles[std::clamp(image.fillOrigin, 0, 3)];
    const float sweep = 360.f * f * (image.fillClockwise ? -1.f : 1.f);
    const int steps = std::max(2, int(std::ceil(64 * f)));
    std::vector<Vector2> points, uvs;
    points.reserve(std::size_t(steps) + 2);
    uvs.reserve(std::size_t(steps) + 2);
    auto push = [&](Vector2 local) {
        const Vector2 world = image.node().TransformPoint(local);
        points.push_back(world);
        const float tx = r.width > 0 ? (local.x - r.x) / r.width : 0;
        const float ty = r.height > 0 ? (local.y - r.y) / r.height : 0;
        uvs.push_back({uv.u0 + (uv.u1 - uv.u0) * tx, uv.v1 - (uv.v1 - uv.v0) * ty});
    };
    push(c);
    const float halfW = r.width / 2, halfH = r.height / 2;
    for (int i = 0; i <= steps; ++i) {
        const float a = (start + sweep * float(i) / float(steps)) * 3.14159265f / 180.f;
        const float dx = std::cos(a), dy = std::sin(a);
        // Where the ray from the centre leaves the rect.
        const float tx = std::abs(dx) > 1e-6f ? halfW / std::abs(dx) : 1e9f;
        const float ty = std::abs(dy) > 1e-6f ? halfH / std::abs(dy) : 1e9f;
        const float t = std::min(tx, ty);
        push({c.x + dx * t, c.y + dy * t});
    }
    DrawPolygon(texture, points, uvs, color);
}

// Each live particle as its sprite, upright, centred on its place, its size a side, tinted with its
// colour; a system without a sprite draws plain squares, one whose sprite is missing draws nothing.
void Renderer::DrawParticles(const ParticleSystem& system) {
    const auto& settings = system.settings();
    const bool hasSprite = !settings.sprite.empty();
    const SpriteFrame* frame = hasSprite ? FindSprite(settings.atlas, settings.sprite) : nullptr;
    if (hasSprite && !frame) return;
    const float groupAlpha = GroupAlpha(system.node());
    if (groupAlpha <= 0.001f) return;
    const Affine2 m = system.node().LocalToWorldMatrix();
    const float scale = std::sqrt(m.a * m.a + m.b * m.b);
    const auto [u0, v0, u1, v1] = FrameUv(frame);
    // The whole system is one batch of quads, each tinted by its vertices' colour: a texture
    // modulation per particle would cost a flush of the renderer's queue each.
    vertices_.clear();
    indices_.clear();
    for (const auto& p : system.particles()) {
        const float alpha = p.color.a * groupAlpha;
        const float half = p.size * scale / 2;
        if (alpha <= 0.001f || half <= 0) continue;
        const Vector2 c = ToWindow(m.Apply(p.position));
        const SDL_Color color = ToSdl(p.color, alpha);
        const int first = int(vertices_.size());
        vertices_.push_back({{c.x - half, c.y - half}, color, {u0, v0}});
        vertices_.push_back({{c.x + half, c.y - half}, color, {u1, v0}});
        vertices_.push_back({{c.x + half, c.y + half}, color, {u1, v1}});
        vertices_.push_back({{c.x - half, c.y + half}, color, {u0, v1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + k);
    }
    if (vertices_.empty()) return;
    SDL_RenderGeometry(renderer_, frame ? frame->texture : nullptr, vertices_.data(), int(vertices_.size()),
                       indices_.data(), int(indices_.size()));
}

// Pixels per local unit along x: a text is rendered at the size it appears on screen.
float Renderer::TextScale(const Affine2& m) {
    return std::sqrt(m.a * m.a + m.b * m.b);
}

int Renderer::TextPixelSize(const Text& text, float scale) {
    const Rect r = text.node().rect();
    const int boxW = int(r.width * scale), boxH = int(r.height * scale);
    const bool bold = text.style == Text::Style::Bold;
    if (!text.bestFit) return std::max(1, int(float(text.fontSize) * scale + 0.5f));
    const int maxPx = std::max(1, int(float(text.maxSize) * scale + 0.5f));
    const int minPx = std::min(maxPx, std::max(1, int(float(text.minSize) * scale)));
    auto fits = [&](int px) {
        int w = 0, h = 0;
        return !texts_.Measure(text.text(), px, text.wrap ? boxW : 0, bold, w, h) || (w <= boxW && h <= boxH);
    };
    if (fits(maxPx)) return maxPx;
    // The largest whole pixel size that fits: a text shrinks no further than it must, so labels side by
    // side stay as alike as their lengths allow.
    int fitting = minPx, tooBig = maxPx;
    while (tooBig - fitting > 1) {
        const int mid = (fitting + tooBig) / 2;
        (fits(mid) ? fitting : tooBig) = mid;
    }
    return fitting;
}

int Renderer::TextWrapWidth(const Text& text, float scale) {
    const int boxW = int(text.node().rect().width * scale);
    return text.wrap && boxW > 0 ? boxW : 0;
}

std::optional<Renderer::TextFit> Renderer::FitText(const Text& text) {
    const float scale = TextScale(text.node().LocalToWorldMatrix());
    if (text.text().empty() || scale <= 0) return std::nullopt;
    TextFit fit;
    fit.pixelSize = TextPixelSize(text, scale);
    fit.wrapWidth = TextWrapWidth(text, scale);
    fit.scale = scale;
    if (!texts_.Measure(text.text(), fit.pixelSize, fit.wrapWidth, text.style == Text::Style::Bold, fit.width,
                        fit.height))
        return std::nullopt;
    return fit;
}

void Renderer::DrawText(const Text& text) {
    if (text.text().empty()) return;
    const float alpha = text.EffectiveAlpha();
    if (alpha <= 0.001f) return;
    const Affine2 m = text.node().LocalToWorldMatrix();
    const float scale = TextScale(m);
    if (scale <= 0) return;
    const bool bold = text.style == Text::Style::Bold;
    const auto* entry = texts_.Get(text.text(), TextPixelSize(text, scale), TextWrapWidth(text, scale), bold);
    if (!entry) return;
    const Rect r = text.node().rect();
    const float w = float(entry->width) / scale, h = float(entry->height) / scale;
    const int align = int(text.alignment);
    const int column = align % 3, row = align / 3;  // row 0 upper, 1 middle, 2 lower
    const float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - w / 2 : r.xMax() - w;
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h / 2 : r.yMin();
    const Vector2 corners[4] = {m.Apply({x, y}), m.Apply({x + w, y}), m.Apply({x + w, y + h}),
                                m.Apply({x, y + h})};
    const float uv[4] = {0, 0, 1, 1};
    if (text.outline.a > 0) {
        const SDL_Color oc = ToSdl(text.outline, text.outline.a * alpha);
        const float d = 1.5f / scale;
        for (const Vector2 o : {Vector2{d, 0}, Vector2{-d, 0}, Vector2{0, d}, Vector2{0, -d}}) {
            const Vector2 oo = m.Apply(o) - m.Apply({0, 0});
            const Vector2 shifted[4] = {corners[0] + oo, corners[1] + oo, corners[2] + oo, corners[3] + oo};
            DrawQuad(entry->texture, shifted, uv, oc);
        }
    }
    DrawQuad(entry->texture, corners, uv, ToSdl(text.color(), alpha));
    NoteWords(text, corners, text.outline.a > 0);
}

}  // namespace engine

namespace engine {

// A picture handed over while the game runs: its texture follows the picture's version, and goes when
// the picture does.
const Renderer::SpriteFrame* Renderer::FindRuntimeSprite(const std::string& name) {
    const RuntimeSprites::Entry* entry = app_.Service<RuntimeSprites>().Find(name);
    auto it = runtimeFrames_.find(name);
    if (it != runtimeFrames_.end() && (!entry || it->second.version != entry->version)) {
        ForgetScaled(it->second.frame.texture);
        if (it->second.frame.texture) SDL_DestroyTexture(it->second.frame.texture);
        runtimeFrames_.erase(it);
        it = runtimeFrames_.end();
    }
    if (!entry || !entry->surface) return nullptr;
    if (it == runtimeFrames_.end()) {
        RuntimeFrame runtime;
        runtime.version = entry->version;
        runtime.frame.texture = SDL_CreateTextureFromSurface(renderer_, entry->surface.get());
        runtime.frame.source = {0, 0, entry->surface->w, entry->surface->h};
        if (runtime.frame.texture) {
            SDL_SetTextureBlendMode(runtime.frame.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(runtime.frame.texture, SDL_ScaleModeLinear);
        }
        it = runtimeFrames_.emplace(name, runtime).first;
    }
    return it->second.frame.texture ? &it->second.frame : nullptr;
}

}  // namespace engine
