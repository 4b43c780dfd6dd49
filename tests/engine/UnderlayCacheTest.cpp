// What lies under a pop-up's shade is drawn from one kept picture while it holds still. These tests draw
// every frame twice, with and without the picture, and ask for the very same pixels: a change under the
// shade the picture missed would show as a stale frame.
#include "engine/render/UnderlayCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeSprites.h"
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

// One app drawn by two renderers: `kept` keeps the underlay, `plain` draws every item every frame.
// The scene: a table (background short of the top, so the clear colour shows), a card, a score, a faded
// chip, a nine-sliced frame, then a pop-up's shade and its panel.
struct World {
    testing_support::TempDir dir;
    std::unique_ptr<App> app;
    std::unique_ptr<OffscreenTarget> keptTarget, plainTarget;
    std::unique_ptr<Renderer> kept, plain;
    Node* canvas = nullptr;
    Image *card = nullptr, *chip = nullptr, *shade = nullptr, *promo = nullptr;
    Text* score = nullptr;
    CanvasGroup* group = nullptr;

    World() {
        testing_support::WriteRenderFixture(dir.path());
        AppOptions options;
        options.generatedDir = dir.path();
        options.screen.width = kW;
        options.screen.height = kH;
        app = std::make_unique<App>(options);
        keptTarget = std::make_unique<OffscreenTarget>(kW, kH);
        plainTarget = std::make_unique<OffscreenTarget>(kW, kH);
        kept = std::make_unique<Renderer>(keptTarget->renderer(), *app);
        plain = std::make_unique<Renderer>(plainTarget->renderer(), *app);
        plain->underlay()->enabled = false;
        for (Renderer* r : {kept.get(), plain.get()}) r->clearColor = {0.1f, 0.1f, 0.3f, 1};
        canvas = &app->CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~World() {
        kept.reset();
        plain.reset();
        keptTarget.reset();
        plainTarget.reset();
        app.reset();
    }

    Node& Box(const char* name, Rect r, Node* parent = nullptr) {
        return testing_support::Box(parent ? *parent : *canvas, name, r);
    }
    Image& Picture(const char* name, Rect r, const char* sprite, Color tint, Node* parent = nullptr) {
        auto* image = Box(name, r, parent).AddComponent<Image>("T", sprite);
        image->SetColor(tint);
        return *image;
    }

    // faded: a chip under a canvas group's fade and a translucent frame among the table's items.
    void BuildTable(bool faded = true) {
        Picture("bg", {0, 0, kW, 80}, "white", {0.1f, 0.5f, 0.2f, 1});
        card = &Picture("card", {20, 20, 40, 30}, "blue", {1, 1, 1, 1});
        auto& label = Box("score", {70, 40, 120, 30});
        score = label.AddComponent<Text>("Score 10");
        score->fontSize = 20;
        auto& chipBox = Box("group", {140, 5, 50, 30});
        group = chipBox.AddComponent<CanvasGroup>();
        group->alpha = faded ? 0.8f : 1.f;
        chip = &Picture("chip", {0, 0, 50, 30}, "white", {1, 0.2f, 0.2f, 1}, &chipBox);
        auto* frame = Box("frame", {70, 5, 60, 30}).AddComponent<Image>("F", "frame");
        frame->type = Image::Type::Sliced;
        frame->SetColor({1, 1, 1, faded ? 0.6f : 1.f});
        promo = Box("promo", {5, 60, 30, 15}).AddComponent<Image>(RuntimeSprites::kAtlas, "Promo");
    }
    // A downloaded picture of one colour handed over under the promotion's name.
    void HandOver(Uint8 r, Uint8 g, Uint8 b) {
        SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888),
                           SurfaceDeleter{});
        SDL_FillRect(picture.get(), nullptr, SDL_MapRGBA(picture->format, r, g, b, 255));
        app->Service<RuntimeSprites>().Set("Promo", std::move(picture));
    }
    void BuildPopup(float shadeAlpha = 0.6f) {
        shade = Box("shade", {0, 0, kW, kH}).AddComponent<Image>();
        shade->solidColor = true;
        shade->SetColor({0, 0, 0, shadeAlpha});
        Picture("panel", {60, 30, 80, 40}, "white", {1, 0.9f, 0.3f, 0.9f});
    }

    static Pixels Read(const OffscreenTarget& target) {
        Pixels pixels(std::size_t(kW) * kH);
        SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4);
        return pixels;
    }
    // One frame through both renderers; true when they drew the same pixels.
    bool Frame() {
        app->Step(1.f / 60);
        kept->Render();
        plain->Render();
        return Read(*keptTarget) == Read(*plainTarget);
    }
    [[nodiscard]] std::size_t fromPicture() const { return kept->underlay()->framesFromPicture(); }
    [[nodiscard]] std::size_t built() const { return kept->underlay()->picturesBuilt(); }
};

// Pixels that differ between two frames.
std::size_t Differing(const Pixels& a, const Pixels& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

}  // namespace

TEST(UnderlayCache, EveryChangeUnderTheShadeIsSeenAndThePictureIsKeptAgainOnceItHoldsStill) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
    };
    const Case cases[] = {
        {"a card moves",
         [](World& w) {
             w.card->node().SetAnchoredPosition({24, 20});
         }},
        {"a card turns", [](World& w) { w.card->node().SetLocalRotation(10); }},
        {"a tint changes",
         [](World& w) {
             w.card->SetColor({1, 0.5f, 0.5f, 1});
         }},
        {"a sprite changes", [](World& w) { w.card->SetSprite("white"); }},
        {"a fill runs",
         [](World& w) {
             w.card->type = Image::Type::Filled;
             w.card->fillAmount = 0.4f;
         }},
        {"a text changes", [](World& w) { w.score->SetText("Score 15"); }},
        {"a text grows", [](World& w) { w.score->fontSize = 24; }},
        {"a group fades", [](World& w) { w.group->alpha = 0.4f; }},
        {"an item hides", [](World& w) { w.chip->node().SetActive(false); }},
        {"a mask clips", [](World& w) { w.chip->node().parent()->AddComponent<RectMask2D>(); }},
        {"a downloaded picture arrives", [](World& w) { w.HandOver(200, 40, 200); }},
        {"a downloaded picture is replaced",
         [](World& w) {
             w.HandOver(200, 40, 200);
             w.Frame();
             w.HandOver(40, 200, 200);
         }},
        {"the shade deepens", [](World& w) { w.shade->SetAlpha(0.75f); }},
        {"the clear colour changes",
         [](World& w) {
             for (Renderer* r : {w.kept.get(), w.plain.get()}) r->clearColor = {0.3f, 0.1f, 0.1f, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.BuildTable();
        w.BuildPopup();
        if (c.what == std::string("a mask clips")) w.chip->node().SetSizeDelta({80, 40});  // beyond its box
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.Frame());
        ASSERT_GT(w.fromPicture(), 0u);  // the picture is in use before the change
        const Pixels before = World::Read(*w.keptTarget);
        const std::size_t builtBefore = w.built();

        c.change(w);
        EXPECT_TRUE(w.Frame());
        EXPECT_GT(Differing(before, World::Read(*w.keptTarget)), 0u);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.Frame());
        EXPECT_EQ(w.built(), builtBefore + 1);  // once held still, the new underlay is kept
    }
}

TEST(UnderlayCache, AnUnderlayThatCannotBeKeptIsDrawnAsUsual) {
    struct Case {
        const char* what;
        std::function<void(World&)> build;
    };
    const Case cases[] = {
        {"no pop-up", [](World& w) { w.BuildTable(); }},
        {"an opaque cover",
         [](World& w) {
             w.BuildTable();
             w.BuildPopup(1.f);
         }},
        {"a shade short of the screen",
         [](World& w) {
             w.BuildTable();
             w.BuildPopup();
             w.shade->node().SetSizeDelta({kW, kH - 1});
         }},
        {"a turned shade",
         [](World& w) {
             w.BuildTable();
             w.BuildPopup();
             w.shade->node().SetLocalRotation(180);
         }},
        {"an invisible touch blocker",
         [](World& w) {
             w.BuildTable();
             w.BuildPopup(1.f / 255);
         }},
        {"live particles under the shade",
         [](World& w) {
             w.BuildTable();
             ParticleSystem::Settings settings;
             settings.burstCount = 6;
             settings.lifetimeMin = settings.lifetimeMax = 30;
             settings.speedMin = settings.speedMax = 40;
             settings.startSize = settings.endSize = 8;
             settings.atlas = "T";
             settings.sprite = "white";
             w.Box("burst", {100, 50, 0, 0}).AddComponent<ParticleSystem>(settings)->Play();
             w.BuildPopup();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        c.build(w);
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(w.Frame());
        EXPECT_EQ(w.fromPicture(), 0u);
        EXPECT_EQ(w.built(), 0u);
    }
}

TEST(UnderlayCache, AShadeFadingInIsDrawnAsUsualAndKeptOnceItHoldsStill) {
    World w;
    w.BuildTable();
    w.BuildPopup(0.05f);
    for (int i = 1; i <= 10; ++i) {
        w.shade->SetAlpha(0.05f * float(i));
        ASSERT_TRUE(w.Frame());
    }
    EXPECT_EQ(w.built(), 0u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.Frame());
    EXPECT_EQ(w.built(), 1u);  // the first still frame draws the picture, the next ones copy it
    EXPECT_EQ(w.fromPicture(), 2u);
}

// A second pop-up fading in over a still one: what lies under the lower shade is kept meanwhile, and
// once the upper shade holds still the whole of what lies under it is.
TEST(UnderlayCache, APopupFadingInOverAStillOneDrawsWhatLiesUnderTheLowerFromThePicture) {
    World w;
    w.BuildTable();
    w.BuildPopup();
    Image* lower = w.shade;
    w.BuildPopup(0.05f);
    for (int i = 0; i < 4; ++i) {
        w.shade->SetAlpha(0.05f * float(i + 1));
        ASSERT_TRUE(w.Frame());
    }
    EXPECT_EQ(w.built(), 1u);  // the lower pop-up's underlay, on the first frame it had held still
    const std::size_t fading = w.fromPicture();
    for (int i = 0; i < 6; ++i) {
        w.shade->SetAlpha(0.25f + 0.05f * float(i));
        ASSERT_TRUE(w.Frame());
    }
    EXPECT_EQ(w.fromPicture(), fading + 6)
        << "the lower underlay came from the picture while the upper faded";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.Frame());
    EXPECT_EQ(w.built(), 2u) << "then the whole of what lies under the upper shade";
    lower->SetAlpha(0.5f);  // a change under both shades
    EXPECT_TRUE(w.Frame());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.Frame());
}

TEST(UnderlayCache, ALongStillPopupMatchesTheFrameDrawnItemByItem) {
    World w;
    w.BuildTable(false);
    w.BuildPopup();
    for (int i = 0; i < 45; ++i) ASSERT_TRUE(w.Frame()) << "frame " << i;
    EXPECT_EQ(w.built(), 1u);
    EXPECT_GE(w.fromPicture(), 40u);
}

// Half a second into a still scene the sprite cache swaps a steadily faded picture for a faded copy of
// its own, and SDL blends that copy (no modulation) with rounding of its own: the item-by-item drawing
// then moves by one level where the faded frame lies. The kept picture shows the frame as it was drawn
// before the swap; never further from the item-by-item one than that.
TEST(UnderlayCache, AFadedPictureUnderTheShadeStaysWithinTheSpriteCachesRounding) {
    World w;
    w.BuildTable(true);
    w.BuildPopup();
    int exactFrames = 0;
    for (int i = 0; i < 45; ++i) {
        exactFrames += w.Frame() ? 1 : 0;
        const Pixels kept = World::Read(*w.keptTarget), plain = World::Read(*w.plainTarget);
        int worst = 0;
        for (std::size_t k = 0; k < kept.size(); ++k)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst,
                                 std::abs(int((kept[k] >> shift) & 0xFF) - int((plain[k] >> shift) & 0xFF)));
        ASSERT_LE(worst, 1) << "frame " << i;
    }
    EXPECT_GE(exactFrames, 20);  // every frame before the swap
    EXPECT_GE(w.fromPicture(), 40u);
}

TEST(UnderlayCache, TheUnderlayEndsAtTheLastShade) {
    World w;
    w.BuildTable();
    w.BuildPopup();
    w.BuildPopup();  // a second pop-up over the first
    w.Frame();
    std::vector<DrawOrder::Entry> items;
    DrawOrder::Collect(*w.app, items);
    const std::size_t end = UnderlayCache::End(items, {0, 0, kW, kH});
    ASSERT_EQ(end, items.size() - 1);  // everything but the top panel
    EXPECT_EQ(items[end - 1].component, w.shade);
}

// Keeping the picture loads nothing the drawing would not: an image off the screen has its atlas page
// left alone, as it is without the picture.
TEST(UnderlayCache, SigningLoadsNoPageTheDrawingSkips) {
    World w;
    std::ofstream(w.dir.path() / "G.json")
        << R"({"version":1,"scale":1,"pages":[{"file":"T.png","w":8,"h":4}],
        "frames":{"white":{"page":0,"x":0,"y":0,"w":4,"h":4}}})";
    w.BuildTable();
    w.Box("beyond the edge", {kW + 10, 10, 20, 20}).AddComponent<Image>("G", "white");
    w.BuildPopup();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.Frame());
    EXPECT_GT(w.fromPicture(), 0u);
    EXPECT_EQ(w.kept->LoadedSprite("G", "white"), nullptr);
    EXPECT_NE(w.kept->LoadedSprite("T", "white"), nullptr);
}
