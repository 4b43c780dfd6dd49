#include "engine/render/Renderer.h"
#include "engine/render/SpritePreload.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/App.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "support/RenderFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

struct RenderWorld : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<App> app;
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<Renderer> renderer;
    Node* canvas = nullptr;

    void SetUp() override {
        testing_support::WriteRenderFixture(dir.path());
        AppOptions options;
        options.generatedDir = dir.path();
        options.screen.width = 200;
        options.screen.height = 100;
        app = std::make_unique<App>(options);
        target = std::make_unique<OffscreenTarget>(200, 100);
        ASSERT_TRUE(target->ok());
        renderer = std::make_unique<Renderer>(target->renderer(), *app);
        renderer->clearColor = {0, 0, 0, 1};
        canvas = &app->CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        renderer.reset();
        target.reset();
        app.reset();
    }

    // A node of the given world rect (canvas scale 1: world = screen pixels, y up).
    Node& Box(const char* name, Rect r, Node* parent = nullptr) {
        return testing_support::Box(parent ? *parent : *canvas, name, r);
    }
    Image& ImageBox(const char* name, Rect r, Color tint, Node* parent = nullptr) {
        auto* image = Box(name, r, parent).AddComponent<Image>("T", "white");
        image->SetColor(tint);
        return *image;
    }
    void Draw() {
        app->Step(1.f / 60);
        renderer->Render();
    }
    // Pixel at world (x, y): the target is y-down.
    SDL_Color At(int x, int y) const { return target->PixelAt(x, 99 - y); }
};

bool Near(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
}

}  // namespace

TEST_F(RenderWorld, TintFillAndDrawingOrder) {
    ImageBox("red", {10, 10, 40, 40}, {1, 0, 0, 1});
    auto& half = ImageBox("half", {60, 10, 40, 40}, {0, 1, 0, 1});
    half.type = Image::Type::Filled;
    half.fillMethod = Image::FillMethod::Horizontal;
    half.fillAmount = 0.5f;
    ImageBox("under", {110, 10, 40, 40}, {1, 0, 0, 1});
    ImageBox("over", {130, 10, 40, 40}, {0, 0, 1, 1});  // a later sibling is drawn on top
    auto& missing = ImageBox("missing", {10, 60, 20, 20}, {1, 1, 1, 1});
    missing.SetSprite("no_such_sprite");
    Draw();
    EXPECT_TRUE(Near(At(30, 30), 255, 0, 0));
    EXPECT_TRUE(Near(At(70, 30), 0, 255, 0));   // the filled left half
    EXPECT_TRUE(Near(At(90, 30), 0, 0, 0));     // the empty right half
    EXPECT_TRUE(Near(At(140, 30), 0, 0, 255));  // overlap: the later sibling
    EXPECT_TRUE(Near(At(115, 30), 255, 0, 0));
    EXPECT_TRUE(Near(At(20, 70), 0, 0, 0));  // a missing sprite draws nothing
}

TEST_F(RenderWorld, SpriteRegionAndAlphaOfTheAtlas) {
    auto& blue = ImageBox("blue", {10, 10, 30, 30}, {1, 1, 1, 1});
    blue.SetSprite("blue");
    auto& faded = ImageBox("faded", {50, 10, 30, 30}, {1, 1, 1, 0.5f});
    (void)faded;
    Draw();
    EXPECT_TRUE(Near(At(25, 25), 0, 0, 255));
    EXPECT_TRUE(Near(At(65, 25), 128, 128, 128));  // half-transparent white over black
}

// A dialog's dimmer: a plain colour without a sprite blends over what is under it, exactly on its rect.
TEST_F(RenderWorld, APlainColourPanelBlendsOverWhatIsUnderIt) {
    ImageBox("white", {0, 0, 200, 100}, {1, 1, 1, 1});
    auto& shade = *Box("shade", {20, 20, 100, 50}).AddComponent<Image>();
    shade.solidColor = true;
    shade.SetColor({0, 0, 0, 0.75f});
    auto& opaque = *Box("opaque", {150, 20, 30, 30}).AddComponent<Image>();
    opaque.solidColor = true;
    opaque.SetColor({0, 0, 1, 1});
    auto& none = *Box("none", {150, 60, 30, 30}).AddComponent<Image>();
    none.SetColor({1, 0, 0, 1});  // neither a sprite nor a plain colour: draws nothing
    Draw();
    EXPECT_TRUE(Near(At(60, 40), 64, 64, 64)) << "a quarter of the white shows through";
    EXPECT_TRUE(Near(At(21, 21), 64, 64, 64));
    EXPECT_TRUE(Near(At(119, 69), 64, 64, 64));
    EXPECT_TRUE(Near(At(19, 40), 255, 255, 255)) << "nothing outside its rect";
    EXPECT_TRUE(Near(At(121, 40), 255, 255, 255));
    EXPECT_TRUE(Near(At(165, 35), 0, 0, 255));
    EXPECT_TRUE(Near(At(165, 75), 255, 255, 255));
}

TEST_F(RenderWorld, MaskClipsItsChildren) {
    auto& viewport = Box("viewport", {20, 20, 40, 40});
    viewport.AddComponent<RectMask2D>();
    ImageBox("row", {0, 30, 200, 10}, {1, 1, 0, 1}, &viewport);  // wider than its viewport
    Draw();
    EXPECT_TRUE(Near(At(30, 55), 255, 255, 0));
    EXPECT_TRUE(Near(At(10, 55), 0, 0, 0));
    EXPECT_TRUE(Near(At(100, 55), 0, 0, 0));
}

// Rows outside the window and pictures off the screen are skipped; whatever reaches into either is drawn.
TEST_F(RenderWorld, OnlyWhatLiesOutsideTheMaskOrTheScreenIsSkipped) {
    auto& viewport = Box("viewport", {20, 20, 40, 40});
    viewport.AddComponent<RectMask2D>();
    ImageBox("below", {0, -30, 40, 10}, {0, 0, 1, 1}, &viewport);    // wholly under the window
    ImageBox("straddle", {0, -5, 40, 10}, {0, 1, 0, 1}, &viewport);  // its top half inside
    ImageBox("edge", {190, 80, 30, 10}, {1, 0, 0, 1});               // partly off the screen's right
    ImageBox("off", {210, 80, 30, 10}, {1, 1, 0, 1});                // wholly off it
    Draw();
    EXPECT_TRUE(Near(At(40, 22), 0, 255, 0));
    EXPECT_TRUE(Near(At(40, 17), 0, 0, 0));
    EXPECT_TRUE(Near(At(195, 85), 255, 0, 0));
}

// A plain colour panel without a sprite is a blended rectangle of its colour, clipped by its mask.
TEST_F(RenderWorld, APlainColourPanelBlendsOverWhatLiesBelow) {
    ImageBox("red", {10, 10, 80, 80}, {1, 0, 0, 1});
    auto& viewport = Box("viewport", {0, 0, 50, 100});
    viewport.AddComponent<RectMask2D>();
    auto& shade = *Box("shade", {0, 0, 200, 100}, &viewport).AddComponent<Image>();
    shade.solidColor = true;
    shade.SetColor({0, 0, 0, 0.5f});
    Draw();
    EXPECT_TRUE(Near(At(30, 50), 128, 0, 0)) << "half shaded red";
    EXPECT_TRUE(Near(At(70, 50), 255, 0, 0)) << "outside the mask";
}

// A sprite asked for ahead is read by the next frame, before anything draws it.
TEST_F(RenderWorld, APreloadedSpriteIsFoundByTheNextFrame) {
    app->Service<SpritePreload>().Request("F", "frame");
    app->Service<SpritePreload>().Request("F", "no_such_sprite");
    renderer->Render();
    EXPECT_FALSE(app->Service<SpritePreload>().empty()) << "one request a frame";
    renderer->Render();
    EXPECT_TRUE(app->Service<SpritePreload>().empty());
    const auto* frame = renderer->FindSprite("F", "frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->texture, nullptr);
}

TEST_F(RenderWorld, TextIsPlacedByItsAlignment) {
    auto& box = Box("label", {0, 0, 200, 100});
    auto* text = box.AddComponent<Text>("WWWW");
    text->fontSize = 30;
    text->alignment = Text::Align::UpperLeft;
    text->SetColor({1, 1, 1, 1});
    Draw();
    auto litIn = [&](int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += At(x, y).r > 128;
        return lit;
    };
    EXPECT_GT(litIn(0, 60, 100, 100), 50);  // ink in the upper left
    EXPECT_EQ(litIn(0, 0, 200, 40), 0);     // none in the lower part
    EXPECT_EQ(litIn(150, 0, 200, 100), 0);  // none on the right
}

// Best fit shrinks a text only as far as it must: to the largest whole pixel size that fits its rect, and
// no further (steps of a tenth left labels up to a tenth smaller than their neighbours).
TEST_F(RenderWorld, BestFitTakesTheLargestSizeThatFits) {
    TTF_Font* probe[64] = {};
    auto width = [&](const std::string& s, int px) {
        if (!probe[px]) probe[px] = TTF_OpenFont((dir.path() / "Fonts/DejaVuSans.ttf").string().c_str(), px);
        int w = 0, h = 0;
        TTF_SizeUTF8(probe[px], s.c_str(), &w, &h);
        return w;
    };
    struct Case {
        const char* text;
        float boxWidth;
    };
    for (const Case& c : {Case{"Настройки", 110}, Case{"Подсказка", 97}, Case{"Nouveau", 92},
                          Case{"Hint", 70}, Case{"Movimientos", 61}}) {
        SCOPED_TRACE(c.text);
        auto& box = Box("fit", {0, 0, c.boxWidth, 60});
        auto* text = box.AddComponent<Text>(c.text);
        text->bestFit = true;
        text->maxSize = 40;
        text->minSize = 8;
        text->wrap = false;
        const auto fit = renderer->FitText(*text);
        ASSERT_TRUE(fit);
        EXPECT_LE(fit->width, int(c.boxWidth));
        EXPECT_EQ(fit->width, width(c.text, fit->pixelSize));
        EXPECT_LT(fit->pixelSize, 40) << "each case is too wide at the largest size";
        EXPECT_GT(width(c.text, fit->pixelSize + 1), int(c.boxWidth)) << "one pixel larger would not fit";
        box.Destroy();
    }
    for (TTF_Font* font : probe)
        if (font) TTF_CloseFont(font);
}

TEST_F(RenderWorld, NineSliceKeepsItsBordersWhenStretched) {
    for (bool rotated : {false, true}) {  // the upright fast path and the general triangles agree
        auto& image = ImageBox("panel", {20, 20, 60, 40}, {1, 1, 1, 1});
        image.SetSprite("F", "frame");
        image.type = Image::Type::Sliced;
        if (rotated) image.node().SetLocalRotation(180);  // around its lower-left pivot: now at -40..20
        if (rotated) image.node().SetAnchoredPosition({80, 60});
        Draw();
        EXPECT_TRUE(Near(At(20, 20), 255, 0, 0)) << rotated;  // corner
        EXPECT_TRUE(Near(At(21, 40), 255, 0, 0)) << rotated;  // left edge, stretched
        EXPECT_TRUE(Near(At(23, 40), 0, 255, 0)) << rotated;  // just inside the two-pixel border
        EXPECT_TRUE(Near(At(50, 40), 0, 255, 0)) << rotated;  // centre
        EXPECT_TRUE(Near(At(79, 59), 255, 0, 0)) << rotated;
        image.node().Destroy();
    }
}

namespace {

// One still particle of a fixed size and colour at a node's origin, so a frame shows it in place.
ParticleSystem& StillBurst(Node& node, Color color, std::string sprite, float lifetime = 0.5f) {
    ParticleSystem::Settings settings;
    settings.burstCount = 1;
    settings.lifetimeMin = settings.lifetimeMax = lifetime;
    settings.speedMin = settings.speedMax = 0;
    settings.gravity = {0, 0};
    settings.startSize = settings.endSize = 20;
    settings.startColor = settings.endColor = color;
    settings.atlas = "T";
    settings.sprite = std::move(sprite);
    return *node.AddComponent<ParticleSystem>(settings);
}

}  // namespace

TEST_F(RenderWorld, BurstDrawsTintedSpritesOfItsSizeUntilItsLifetimeEnds) {
    auto& burst = StillBurst(Box("burst", {100, 50, 0, 0}), {1, 0, 0, 0.5f}, "white");
    Draw();
    EXPECT_TRUE(Near(At(100, 50), 0, 0, 0));  // nothing before it plays
    burst.Play();
    Draw();
    EXPECT_TRUE(Near(At(100, 50), 128, 0, 0));  // half-transparent red over black
    EXPECT_TRUE(Near(At(108, 58), 128, 0, 0));  // a 20-unit square around the origin
    EXPECT_TRUE(Near(At(113, 50), 0, 0, 0));
    EXPECT_TRUE(Near(At(100, 37), 0, 0, 0));
    for (int frame = 0; frame < 40; ++frame) Draw();
    EXPECT_FALSE(burst.IsAlive());
    EXPECT_TRUE(Near(At(100, 50), 0, 0, 0));
}

TEST_F(RenderWorld, ParticlesDrawOverTheirNodesGraphicsAndUnderLaterSiblings) {
    auto& under = ImageBox("under", {80, 30, 40, 40}, {0, 1, 0, 1});
    StillBurst(under.node(), {1, 0, 0, 1}, "white").Play();  // origin: the image's lower-left corner
    ImageBox("over", {85, 10, 20, 15}, {0, 0, 1, 1});
    Draw();
    EXPECT_TRUE(Near(At(85, 35), 255, 0, 0));   // the particles cover their own node's image
    EXPECT_TRUE(Near(At(110, 60), 0, 255, 0));  // the image beyond them
    EXPECT_TRUE(Near(At(95, 22), 0, 0, 255));   // a later sibling covers the particles
    EXPECT_TRUE(Near(At(75, 22), 255, 0, 0));
}

TEST_F(RenderWorld, ParticlesWithoutASpriteAreSquaresAndAMissingSpriteDrawsNothing) {
    StillBurst(Box("plain", {50, 50, 0, 0}), {1, 1, 0, 1}, "").Play();
    StillBurst(Box("missing", {150, 50, 0, 0}), {1, 1, 0, 1}, "no_such_sprite").Play();
    Draw();
    EXPECT_TRUE(Near(At(50, 50), 255, 255, 0));
    EXPECT_TRUE(Near(At(150, 50), 0, 0, 0));
}

TEST_F(RenderWorld, AScreenshotThatCannotReachTheDiskIsAFailure) {
    renderer->Render();
    std::string error;
    ASSERT_TRUE(target->SavePng(dir / "shot.png", error)) << error;
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 0u);
    for (const std::filesystem::path& bad :
         {std::filesystem::path("/dev/full"), dir / "no-folder" / "shot.png"}) {
        error.clear();
        EXPECT_FALSE(target->SavePng(bad, error)) << bad;
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
    }
}

// A running clock renders a new text every second, and the text cache lets the oldest go once it is full.
// A later text must never show a picture made for an earlier one.
TEST_F(RenderWorld, AClockThatOutlivesTheTextCacheShowsItsOwnTimeEverySecond) {
    auto& box = Box("clock", {0, 0, 200, 100});
    auto* text = box.AddComponent<Text>("00:00");
    text->fontSize = 30;
    text->SetColor({1, 1, 1, 1});
    auto picture = [&] {
        std::vector<SDL_Color> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(At(x, y));
        return pixels;
    };
    int wrong = 0;
    for (int second = 0; second < 400; ++second) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d", second / 60, second % 60);
        text->SetText(time);
        Draw();
        if (second < 240) continue;  // the text cache is full from about 256 texts on
        const auto shown = picture();
        Renderer fresh(target->renderer(), *app);  // nothing cached: draws the text as it is
        fresh.clearColor = renderer->clearColor;
        fresh.Render();
        const auto expected = picture();
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            differing +=
                shown[i].r != expected[i].r || shown[i].g != expected[i].g || shown[i].b != expected[i].b;
        if (differing > 0)
            ADD_FAILURE() << time << " drawn with " << differing << " pixels of another text", ++wrong;
        if (wrong > 3) break;
    }
}

// A frame where only words changed is drawn again around them alone, over the clear colour where nothing
// lies beneath: the target then holds what a whole frame would draw, including where longer words used
// to be and where new ones spill over their rect.
TEST_F(RenderWorld, NewWordsAloneAreDrawnAroundThemAndLeaveThePictureAWholeFrameWouldDraw) {
    ImageBox("far", {150, 10, 40, 40}, {0, 0, 1, 1});
    ImageBox("under", {0, 60, 40, 30}, {0, 1, 0, 1});
    auto* text = Box("label", {10, 55, 80, 40}).AddComponent<Text>("8888");
    text->fontSize = 24;
    text->alignment = Text::Align::MiddleLeft;
    text->SetColor({1, 1, 1, 1});
    Draw();
    auto picture = [&] {
        std::vector<Uint32> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const SDL_Color c = At(x, y);
                pixels.push_back(Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
            }
        return pixels;
    };
    const struct {
        const char* words;
        bool inArea;  // false: they spill over the rect and the old words, so the whole frame is drawn
    } cases[] = {{"1", true}, {"WWWWWWWWWWWW", false}, {"", true}, {"22", true}, {"22", true}};
    for (const auto& c : cases) {
        text->SetText(c.words);
        app->Step(1.f / 60);
        const std::optional<SDL_Rect> area = renderer->RenderChanged();
        ASSERT_EQ(area.has_value(), c.inArea) << '"' << c.words << '"';
        if (area) {
            EXPECT_LT(area->x + area->w, 150) << '"' << c.words << "\": the far box is not drawn again";
        }
        const auto drawn = picture();
        renderer->Render();
        EXPECT_EQ(drawn, picture()) << '"' << c.words << '"';
    }
    text->node().SetAnchoredPosition(text->node().anchoredPosition() + Vector2{5, 0});
    app->Step(1.f / 60);
    EXPECT_FALSE(renderer->RenderChanged()) << "a moved text is drawn in a whole frame";
}
