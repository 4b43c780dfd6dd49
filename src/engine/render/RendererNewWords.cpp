// The renderer's frames where only texts took new words (declared in Renderer.h). A still table changes
// once a second, its clock; drawing the whole screen again for that costs a hundred times the pixels
// that changed, and so would showing it.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

void Unite(std::optional<SDL_Rect>& into, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (!into)
        into = r;
    else
        SDL_UnionRect(&*into, &r, &*into);
}

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

std::optional<SDL_Rect> Renderer::RenderChanged() {
    if (!OnlyWordsChanged()) {
        Render();
        return std::nullopt;
    }
    const std::optional<SDL_Rect> area = AreaOfNewWords();
    if (!area) {
        WorkAheadAfterFrame();
        return SDL_Rect{0, 0, 0, 0};
    }
    DrawArea(*area);
    // New words wider than the old and their own rect (a text that overflows): the whole frame after all.
    if (!NewWordsInside(*area)) {
        Render();
        return std::nullopt;
    }
    for (Words::Shown& shown : words_.shown)
        if (shown.text->text() != shown.words) {
            shown.words = shown.text->text();
            const auto drawn = words_.drawn.find(shown.text);
            shown.footprint = drawn == words_.drawn.end() ? std::nullopt : std::optional<SDL_Rect>(drawn->second);
        }
    words_.drawn.clear();
    WorkAheadAfterFrame();
    return area;
}

// Nothing but words since the last frame noted: no node moved, showed, hid or changed its picture, no
// component came or went, the target kept its size, and no pop-up's underlay picture lay beneath.
bool Renderer::OnlyWordsChanged() const {
    if (!scaledSprites_ || !words_.valid || words_.underlaid) return false;
    if (app_.changesBesideTexts() != words_.changesAt) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w == words_.width && h == words_.height && float(app_.screen().height) == screenHeight_;
}

// Where the changed texts were drawn and where their rects lie: their new words land there unless they
// overflow, which NewWordsInside finds afterwards.
std::optional<SDL_Rect> Renderer::AreaOfNewWords() const {
    std::optional<SDL_Rect> area;
    for (const Words::Shown& shown : words_.shown) {
        if (shown.text->text() == shown.words) continue;
        if (shown.footprint) Unite(area, *shown.footprint);
        const Rect r = shown.text->node().WorldRect();
        const Vector2 topLeft = ToWindow({r.xMin(), r.yMax()});
        Unite(area, {int(std::floor(topLeft.x)) - 1, int(std::floor(topLeft.y)) - 1, int(std::ceil(r.width)) + 3,
                     int(std::ceil(r.height)) + 3});
    }
    const SDL_Rect target{0, 0, words_.width, words_.height};
    if (area && !SDL_IntersectRect(&*area, &target, &*area)) return std::nullopt;
    return area;
}

// The area cleared and every item drawn again in order, each clipped to it: inside it the same pixels as
// a whole frame, outside it the target untouched. Nothing is left out, only clipped, so the caches see
// the same frame they would.
void Renderer::DrawArea(const SDL_Rect& area) {
    if (scaledSprites_) scaledSprites_->StartFrame();
    PrepareAhead();
    words_.drawn.clear();
    words_.noting = true;
    const SDL_Color clear = ClearSdl();
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    words_.area = area;
    const Rect screen{0, 0, float(app_.screen().width), screenHeight_};
    for (const DrawOrder::Entry& item : drawItems_) DrawItem(item, screen);
    words_.area.reset();
    words_.noting = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool Renderer::NewWordsInside(const SDL_Rect& area) const {
    for (const Words::Shown& shown : words_.shown) {
        if (shown.text->text() == shown.words) continue;
        const auto drawn = words_.drawn.find(shown.text);
        if (drawn != words_.drawn.end() && !Inside(drawn->second, area)) return false;
    }
    return true;
}

void Renderer::StartNotingWords() {
    words_.drawn.clear();
    words_.noting = true;
}

// Where a text's quad lands in target pixels, with a pixel more each side for the rounding of the copy
// and two for an outline's shifted copies.
void Renderer::NoteWords(const Text& text, const Vector2 corners[4], bool outlined) {
    if (!words_.noting) return;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = ToWindow(corners[i]);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const int margin = outlined ? 3 : 1;
    const SDL_Rect r{int(std::floor(x0)) - margin, int(std::floor(y0)) - margin,
                     int(std::ceil(x1) - std::floor(x0)) + 2 * margin + 1,
                     int(std::ceil(y1) - std::floor(y0)) + 2 * margin + 1};
    auto [it, fresh] = words_.drawn.emplace(&text, r);
    if (!fresh) SDL_UnionRect(&it->second, &r, &it->second);
}

// After a whole frame: every text of the drawing order with its words and where it landed.
void Renderer::FinishNotingWords(bool underlaid) {
    words_.noting = false;
    words_.shown.clear();
    for (const DrawOrder::Entry& item : drawItems_)
        if (const auto* text = dynamic_cast<const Text*>(item.component)) {
            const auto drawn = words_.drawn.find(text);
            words_.shown.push_back({text, text->text(),
                                    drawn == words_.drawn.end() ? std::nullopt : std::optional<SDL_Rect>(drawn->second)});
        }
    words_.drawn.clear();
    words_.valid = true;
    words_.underlaid = underlaid;
    words_.changesAt = app_.changesBesideTexts();
    words_.width = rendererWidth_;
    words_.height = rendererHeight_;
}

}  // namespace engine
