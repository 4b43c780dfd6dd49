// What an opaque panel hides, left undrawn (declared in Renderer.h).
#include <algorithm>

#include "engine/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/UnderlayCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

// Few panels overlap at once; the largest hide the most.
constexpr std::size_t kMostCovers = 4;

bool Inside(const Rect& r, const Rect& cover) {
    return r.xMin() >= cover.xMin() && r.yMin() >= cover.yMin() && r.xMax() <= cover.xMax() &&
           r.yMax() <= cover.yMax();
}

bool InsideAny(const Rect& r, const std::vector<Rect>& covers) {
    return std::any_of(covers.begin(), covers.end(), [&](const Rect& c) { return Inside(r, c); });
}

void AddCover(std::vector<Rect>& covers, const Rect& r) {
    if (InsideAny(r, covers)) return;
    covers.push_back(r);
    if (covers.size() <= kMostCovers) return;
    const auto smallest = std::min_element(covers.begin(), covers.end(), [](const Rect& a, const Rect& b) {
        return a.width * a.height < b.width * b.height;
    });
    covers.erase(smallest);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

// From the last item to the first: an image inside the opaque part of one drawn later is hidden. Texts
// and particles are always drawn (a text may spill out of its rect; both cost little).
void Renderer::FindHidden(std::size_t underlayEnd) {
    const std::size_t n = drawItems_.size();
    hidden_.assign(n, 0);
    hiddenUnder_.assign(n, 0);
    covers_.clear();
    coversUnder_.clear();
    hiddenLastFrame_ = 0;
    if (!skipHidden || !scaledSprites_) return;
    for (std::size_t i = n; i-- > 0;) {
        auto* image = dynamic_cast<const Image*>(drawItems_[i].component);
        if (!image) continue;
        const bool under = i < underlayEnd;
        if (!covers_.empty()) {
            const Rect bounds = image->node().WorldRect();
            hidden_[i] = InsideAny(bounds, covers_) ? 1 : 0;
            hiddenUnder_[i] = under ? (InsideAny(bounds, coversUnder_) ? 1 : 0) : hidden_[i];
            hiddenLastFrame_ += hidden_[i];
        }
        // A hidden image hides nothing more than the cover that hides it.
        if (hidden_[i] && (!under || hiddenUnder_[i])) continue;
        if (const auto opaque = OpaqueRect(*image)) {
            if (!hidden_[i]) AddCover(covers_, *opaque);
            if (under && !hiddenUnder_[i]) AddCover(coversUnder_, *opaque);
        }
    }
}

// The part of the screen an image paints opaque for sure, a pixel in from each edge so that the rounding
// of where it lands never uncovers what it hides; none for an image that may let anything through.
std::optional<Rect> Renderer::OpaqueRect(const Image& image) const {
    if (image.type == Image::Type::Filled || image.type == Image::Type::Tiled || image.preserveAspect ||
        image.color().a < 1)
        return std::nullopt;
    // What the sprite lets through first: it rules out most images (the cards) before the walks up the
    // tree that the alpha and the place take.
    const SpriteFrame* frame = nullptr;
    bool inset = false;
    if (image.hasSprite()) {
        frame = LoadedSprite(image.atlas(), image.sprite());
        if (!frame) return std::nullopt;  // not drawn yet: its pixels are not known
        const bool borders = frame->left + frame->right + frame->top + frame->bottom > 0;
        if (!frame->plain && (!frame->opaqueCentre || (borders && image.type != Image::Type::Sliced)))
            return std::nullopt;
        inset = !frame->plain && borders;  // opaque inside its borders only
    } else if (!image.solidColor) {
        return std::nullopt;
    }
    if (image.EffectiveAlpha() < 1) return std::nullopt;
    const Affine2 m = image.node().LocalToWorldMatrix();
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return std::nullopt;
    Rect r = image.node().WorldRect();
    if (inset) {
        const SlicedBorders k = BordersOf(image, *frame);
        r = {r.x + k.l * m.a, r.y + k.b * m.d, r.width - (k.l + k.r) * m.a, r.height - (k.t + k.b) * m.d};
    }
    if (const auto clip = RectMask2D::ClipRect(image.node())) r = Intersect(r, *clip);
    r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return r;
}

}  // namespace engine
