// The renderer's work ahead for a turn of the screen (declared in Renderer.h).
#include "engine/render/Renderer.h"

#include <vector>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/render/SpritePreload.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The screen turned for the life of the scope: width and height swapped and every root canvas fitted to
// that, as the first frame after a turn has them; then the screen and each canvas's place exactly as
// they were. Nothing else runs meanwhile, and the app is not told of the round trip.
class TurnedScreen {
  public:
    TurnedScreen(App& app, const std::vector<Canvas*>& roots)
        : app_(app), unseen_(app), width_(app.screen().width), height_(app.screen().height) {
        for (Canvas* canvas : roots) places_.push_back(Place::Of(canvas->node()));
        app.screen().width = height_;
        app.screen().height = width_;
        for (const Place& place : places_)
            if (Node* node = place.node.Get())
                if (auto* canvas = node->GetComponent<Canvas>()) canvas->UpdateLayout();
    }
    ~TurnedScreen() {
        app_.screen().width = width_;
        app_.screen().height = height_;
        for (const Place& place : places_) place.PutBack();
    }
    TurnedScreen(const TurnedScreen&) = delete;
    TurnedScreen& operator=(const TurnedScreen&) = delete;

  private:
    // What Canvas::UpdateLayout sets on a root canvas's node.
    struct Place {
        WeakRef<Node> node;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector3 scale;
        float rotation = 0;
        static Place Of(Node& n) {
            return {n.Weak(),      n.anchorMin(),  n.anchorMax(),    n.pivot(), n.anchoredPosition(),
                    n.sizeDelta(), n.localScale(), n.localRotation()};
        }
        void PutBack() const {
            Node* n = node.Get();
            if (!n) return;
            n->SetAnchors(anchorMin, anchorMax);
            n->SetPivot(pivot);
            n->SetLocalRotation(rotation);
            n->SetLocalScale(scale);
            n->SetSizeDelta(sizeDelta);
            n->SetAnchoredPosition(anchoredPosition);
        }
    };
    App& app_;
    const App::UnseenChanges unseen_;
    const int width_, height_;
    std::vector<Place> places_;
};

}  // namespace

void Renderer::TurnAheadAfterFrame() {
    if (!scaledSprites_ || !prepareTurnAhead) return;
    if (app_.IdleFor() <= 0) {
        // Something moved: what the turned screen shows may have changed. A clock's new second
        // changes one text, whose turned picture is all there is to build again.
        const bool textsOnly = app_.changesBesideTexts() == turnAhead_.readyAt;
        turnAhead_.textsOnly = (turnAhead_.pending ? turnAhead_.textsOnly : true) && textsOnly;
        turnAhead_.pending = true;
    } else if (turnAhead_.pending) {
        RehearseTurn();
    }
}

bool Renderer::stillWorkPending() const {
    return turnAheadPending() || textures_.hasKept() || !slicedAhead_.empty() ||
           (scaledSprites_ && app_.Service<SpritePreload>().hasSliced());
}

bool Renderer::PrepareWhileIdle() {
    if (app_.IdleFor() > 0) WorkAheadWhileStill();
    return stillWorkPending();
}

// Goes through the drawing of the turned screen into a target one pixel wide, so only the cache's builds
// cost anything; those stop at the allowance, and the next idle frame carries on.
void Renderer::RehearseTurn() {
    const Screen& screen = app_.screen();
    if (screen.width == screen.height || screen.width <= 0 || screen.height <= 0) {
        turnAhead_.pending = false;
        return;
    }
    if (!turnAhead_.nowhere)
        turnAhead_.nowhere =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!turnAhead_.nowhere) {
        turnAhead_.pending = false;
        return;
    }
    ++turnAhead_.rehearsals;
    // The root canvases stay the same while nothing but words changed: no component came, went or was
    // switched, and no node moved to another parent (each of those counts in changesBesideTexts).
    if (turnAhead_.rootsAt != app_.changesBesideTexts()) {
        turnAhead_.roots.clear();
        for (Canvas* canvas : app_.FindObjectsOfType<Canvas>())
            if (canvas->enabled() && canvas->isRootCanvas()) turnAhead_.roots.push_back(canvas);
        turnAhead_.rootsAt = app_.changesBesideTexts();
    }
    SDL_Texture* const target = SDL_GetRenderTarget(renderer_);
    const float height = screenHeight_;
    bool passedOver = false;
    {
        const TurnedScreen turned(app_, turnAhead_.roots);
        screenHeight_ = float(app_.screen().height);
        SDL_SetRenderTarget(renderer_, turnAhead_.nowhere);
        scaledSprites_->BeginRehearsal(kTurnPixelsPerFrame);
        DrawOrder::Collect(app_, turnAhead_.items);
        const Rect bounds{0, 0, float(app_.screen().width), screenHeight_};
        for (const DrawOrder::Entry& item : turnAhead_.items) {
            if (scaledSprites_->rehearsalFull()) break;  // the rest waits for the next idle frame
            auto* const text = dynamic_cast<const Text*>(item.component);
            if (turnAhead_.textsOnly && !text) continue;
            std::optional<Rect> clip;
            if (!Shows(item, bounds, clip)) continue;
            if (text)
                DrawText(*text);
            else if (auto* image = dynamic_cast<const Image*>(item.component))
                DrawImage(*image);
        }
        passedOver = scaledSprites_->EndRehearsal();
    }
    SDL_SetRenderTarget(renderer_, target);
    screenHeight_ = height;
    turnAhead_.pending = passedOver;
    if (!passedOver && !turnAhead_.textsOnly) turnAhead_.readyAt = app_.changesBesideTexts();
}

}  // namespace engine
