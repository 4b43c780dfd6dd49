// Drawing a full table at 720x1280 on the software renderer: a stretched background, 52 cards built
// from their face parts as the card atlas lays them out, and a few texts.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/App.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/UnderlayCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

Node& Part(Node& parent, const char* name, Vector2 pos, Vector2 size, const std::string& atlas,
           const std::string& sprite, Color tint = Color::White()) {
    auto& n = parent.CreateChild(name);
    n.SetLocalPosition({pos, 0});
    n.SetSizeDelta(size);
    auto* image = n.AddComponent<Image>(atlas, sprite);
    image->SetColor(tint);
    return n;
}

Node& BuildTable(App& app, bool withBackground = true, bool withCards = true) {
    auto& canvas = app.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();
    auto* scaler = canvas.AddComponent<CanvasScaler>();
    (void)scaler;
    if (withBackground) {
        auto& bg = canvas.CreateChild("bg");
        bg.SetAnchors({0, 0}, {1, 1});
        bg.AddComponent<Image>("Textures/Bg", "Bg07");
    }
    for (int id = 0; id < (withCards ? 52 : 0); ++id) {
        const int column = id % 7, row = id / 7;
        auto& card = Part(canvas, "card", {-306.f + 102.f * float(column), 300.f - 40.f * float(row)},
                          {90, 130}, "Textures/Card", "card_face");
        card.GetComponent<Image>()->type = Image::Type::Sliced;
        const int rank = id % 13 + 1, suit = id / 13 + 1;
        const Color ink = suit % 2 == 0 ? Color{0.85f, 0.1f, 0.1f, 1} : Color{0.1f, 0.1f, 0.12f, 1};
        Part(card, "rank", {-28, 44}, {30, 34}, "Textures/Card", "card_num_s1_" + std::to_string(rank), ink);
        Part(card, "small", {28, 44}, {24, 24}, "Textures/Card",
             "card_color_s1_" + std::to_string(suit) + "_small");
        Part(card, "big", {0, -15}, {60, 60}, "Textures/Card",
             "card_color_s1_" + std::to_string(suit) + "_big");
    }
    for (const char* label : {"Score 1250", "Time 03:12", "Moves 87"}) {
        auto& t = canvas.CreateChild(label);
        t.SetSizeDelta({220, 50});
        t.AddComponent<Text>(label)->fontSize = 30;
    }
    return canvas;
}

// SDL's image loaders ready, and a phone's screen.
AppOptions PhoneScreen() {
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    AppOptions options;
    options.screen.width = 720;
    options.screen.height = 1280;
    return options;
}

void BM_DrawFullTable(benchmark::State& state) {
    const bool background = state.range(0) & 1, cards = state.range(0) & 2;
    App app(PhoneScreen());
    BuildTable(app, background, cards);
    app.Step(1.f / 60);
    OffscreenTarget target(720, 1280);
    Renderer renderer(target.renderer(), app);
    renderer.Render();  // loads the atlases and renders the texts once
    for (auto _ : state) {
        renderer.Render();
        benchmark::ClobberMemory();
    }
}
// Arg: 1 background only, 2 cards only, 3 the full table.
BENCHMARK(BM_DrawFullTable)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The full table under a pop-up: its full-screen shade and a panel with a text above it. Arg 0 draws
// every item every frame; 1 keeps what lies under the shade as one picture.
void BM_DrawTableUnderPopup(benchmark::State& state) {
    App app(PhoneScreen());
    Node& canvas = BuildTable(app);
    auto& shade = canvas.CreateChild("shade");
    shade.SetAnchors({0, 0}, {1, 1});
    auto* dim = shade.AddComponent<Image>();
    dim->solidColor = true;
    dim->SetColor({0, 0, 0, 0.72f});
    Part(canvas, "panel", {0, 0}, {600, 500}, "Textures/Card", "card_face").GetComponent<Image>()->type =
        Image::Type::Sliced;
    auto& title = canvas.CreateChild("title");
    title.SetSizeDelta({400, 60});
    title.AddComponent<Text>("You won!")->fontSize = 40;
    app.Step(1.f / 60);
    OffscreenTarget target(720, 1280);
    Renderer renderer(target.renderer(), app);
    renderer.underlay()->enabled = state.range(0) == 1;
    renderer.Render();
    renderer.Render();
    for (auto _ : state) {
        renderer.Render();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTableUnderPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The full table fading in as the game screen does when a game is restored: the whole canvas under one
// canvas group. Arg 0: the alpha changes every frame (a fade in motion); 1: it holds at one alpha, so
// the pictures get faded copies of their own.
void BM_DrawFadingTable(benchmark::State& state) {
    const bool moving = state.range(0) == 0;
    App app(PhoneScreen());
    Node& canvas = BuildTable(app);
    auto* group = canvas.AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    app.Step(1.f / 60);
    OffscreenTarget target(720, 1280);
    Renderer renderer(target.renderer(), app);
    // Held, an alpha earns faded copies after half a second of frames: measured from then on.
    for (int i = 0; i < (moving ? 1 : 40); ++i) renderer.Render();
    int frame = 0;
    for (auto _ : state) {
        // 200 alphas from 0.1 to 0.9: none is drawn often enough to earn a faded copy.
        if (moving) group->alpha = 0.1f + 0.004f * float(frame++ % 200);
        renderer.Render();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFadingTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
