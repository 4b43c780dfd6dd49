// An image wholly under the opaque part of one drawn after it is left undrawn. Every frame here is drawn
// twice, skipping hidden images and drawing them all, and must come out the same pixel for pixel: an
// image skipped that a player could have seen shows as a difference.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/App.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/UnderlayCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/RenderFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int kW = 200, kH = 100;
using Pixels = std::vector<Uint32>;

// Atlas "H": a 6x6 nine-slice whose opaque ring (borders of two) holds a see-through centre.
void WriteHollowFrame(const std::filesystem::path& dir) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 0, 255));
    const SDL_Rect centre{2, 2, 2, 2};
    SDL_FillRect(page, &centre, SDL_MapRGBA(page->format, 0, 0, 0, 100));
    IMG_SavePNG(page, (dir / "H.png").string().c_str());
    SDL_FreeSurface(page);
    std::ofstream(dir / "H.json") << R"({"version":1,"scale":1,"pages":[{"file":"H.png","w":6,"h":6}],
        "frames":{"hollow":{"page":0,"x":0,"y":0,"w":6,"h":6,"border":{"l":2,"r":2,"t":2,"b":2}}}})";
}

// A table (background, a card, a label) and over it a pop-up: an optional full-screen shade, then a panel.
struct World {
    testing_support::TempDir dir;
    std::unique_ptr<App> app;
    std::unique_ptr<OffscreenTarget> skipTarget, allTarget;
    std::unique_ptr<Renderer> skip, all;
    Node* canvas = nullptr;
    Image *card = nullptr, *panel = nullptr;

    World() {
        testing_support::WriteRenderFixture(dir.path());
        WriteHollowFrame(dir.path());
        AppOptions options;
        options.generatedDir = dir.path();
        options.screen.width = kW;
        options.screen.height = kH;
        app = std::make_unique<App>(options);
        skipTarget = std::make_unique<OffscreenTarget>(kW, kH);
        allTarget = std::make_unique<OffscreenTarget>(kW, kH);
        skip = std::make_unique<Renderer>(skipTarget->renderer(), *app);
        all = std::make_unique<Renderer>(allTarget->renderer(), *app);
        all->skipHidden = false;
        canvas = &app->CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~World() {
        skip.reset();
        all.reset();
        skipTarget.reset();
        allTarget.reset();
        app.reset();
    }

    Image& Picture(const char* name, Rect r, const char* atlas, const char* sprite, Color tint,
                   Node* parent = nullptr) {
        auto* image =
            testing_support::Box(parent ? *parent : *canvas, name, r).AddComponent<Image>(atlas, sprite);
        image->SetColor(tint);
        return *image;
    }
    void BuildTable() {
        Picture("bg", {0, 0, kW, kH}, "T", "white", {0.1f, 0.5f, 0.2f, 1});
        card = &Picture("card", {80, 30, 30, 40}, "T", "blue", {1, 1, 1, 1});
        testing_support::Box(*canvas, "label", {85, 40, 20, 20}).AddComponent<Text>("7")->fontSize = 14;
    }
    void BuildShade() {
        auto* shade = testing_support::Box(*canvas, "shade", {0, 0, kW, kH}).AddComponent<Image>();
        shade->solidColor = true;
        shade->SetColor({0, 0, 0, 0.5f});
    }
    // A panel around the card, in the white sprite (opaque to its edges) unless told otherwise.
    Image& BuildPanel(Node* parent = nullptr, const char* atlas = "T", const char* sprite = "white",
                      Rect r = {50, 10, 100, 80}) {
        panel = &Picture("panel", r, atlas, sprite, {1, 0.9f, 0.6f, 1}, parent);
        if (atlas != std::string("T")) panel->type = Image::Type::Sliced;
        return *panel;
    }

    static Pixels Read(const OffscreenTarget& target) {
        Pixels pixels(std::size_t(kW) * kH);
        SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4);
        return pixels;
    }
    // One frame through both renderers; true when they drew the same pixels.
    bool Frame() {
        app->Step(1.f / 60);
        skip->Render();
        all->Render();
        return Read(*skipTarget) == Read(*allTarget);
    }
};

TEST(HiddenImages, OnlyWhatAnOpaquePartCoversWhollyIsLeftUndrawn) {
    struct Case {
        const char* what;
        std::function<void(World&)> build;
        bool cardHidden;
    };
    const Case cases[] = {
        {"an opaque panel around the card", [](World& w) { w.BuildPanel(); }, true},
        {"a nine-sliced panel whose centre covers the card",
         [](World& w) {
             w.BuildPanel(nullptr, "F", "frame", {70, 20, 50, 60});
         },
         true},
        {"a nine-sliced panel whose centre is see-through",
         [](World& w) {
             w.BuildPanel(nullptr, "H", "hollow", {70, 20, 50, 60});
         },
         false},
        {"a panel that only overlaps the card",
         [](World& w) {
             w.BuildPanel(nullptr, "T", "white", {90, 10, 100, 80});
         },
         false},
        {"a translucent panel",
         [](World& w) {
             w.BuildPanel().SetColor({1, 1, 1, 0.9f});
         },
         false},
        {"a panel faded by its canvas group",
         [](World& w) {
             Node& group = testing_support::Box(*w.canvas, "group", {0, 0, kW, kH});
             group.AddComponent<CanvasGroup>()->alpha = 0.7f;
             w.BuildPanel(&group);
         },
         false},
        {"a turned panel", [](World& w) { w.BuildPanel().node().SetLocalRotation(8); }, false},
        {"a panel whose mask cuts it short of the card",
         [](World& w) {
             Node& mask = testing_support::Box(*w.canvas, "mask", {0, 0, 95, kH});
             mask.AddComponent<RectMask2D>();
             w.BuildPanel(&mask);
         },
         false},
        {"a panel under the card",
         [](World& w) {
             w.BuildPanel();
             w.card->node().SetAsLastSibling();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.BuildTable();
        c.build(w);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.Frame());
        EXPECT_EQ(w.skip->hiddenLastFrame() > 0, c.cardHidden);
        EXPECT_EQ(w.all->hiddenLastFrame(), 0u);
    }
}

// What lies under a pop-up's shade is kept as a picture while it holds still. A panel above the shade
// may move while the picture stays, so the picture must hold what that panel covered when it was drawn.
TEST(HiddenImages, AnUnderlayKeptAsAPictureLacksNothingAPanelAboveItHid) {
    World w;
    w.BuildTable();
    w.BuildShade();
    w.BuildPanel();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(w.Frame());  // the panel's pixels are known once it is drawn
    EXPECT_GT(w.skip->hiddenLastFrame(), 0u) << "the panel hides the card under the shade";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.Frame());
    ASSERT_GT(w.skip->underlay()->framesFromPicture(), 0u);
    // The pop-up's panel slides away; nothing under the shade changes, so its picture stays in use.
    const std::size_t fromPicture = w.skip->underlay()->framesFromPicture();
    w.panel->node().SetAnchoredPosition({150, 10});
    EXPECT_TRUE(w.Frame()) << "the card under the shade is missing from the picture";
    EXPECT_GT(w.skip->underlay()->framesFromPicture(), fromPicture);
}

}  // namespace
