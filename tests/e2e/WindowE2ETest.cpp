// The window app end to end: a real window on a virtual X display, played with mouse events sent
// through the window, drawn by the window's renderer, and saved when the window closes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// The share of a picture's pixels close to the colour: the felt, or the white of card faces.
double Share(SDL_Surface* picture, SDL_Color colour, int tolerance) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return 0;
    long hits = 0;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
            SDL_Color c{};
            SDL_GetRGBA(p, argb->format, &c.r, &c.g, &c.b, &c.a);
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance)
                ++hits;
        }
    const double share = double(hits) / double(argb->w * argb->h);
    SDL_FreeSurface(argb);
    return share;
}

TEST(WindowE2E, APlayerPlaysInTheWindowWithTheMouseAndClosingSavesTheGame) {
    if (!SolitaireSession::WindowAvailable()) GTEST_SKIP() << "no virtual X display (xvfb-run) here";
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    session.InWindow();
    const std::string shot = session.File("window.png").string();
    ASSERT_EQ(session.Run({"wait 3", "dump dealt", "tap-pile 14", "wait 0.5", "dump drawn",
                           "screenshot " + shot, "key back", "wait 0.3"}),
              0)
        << session.Dump("dealt").dump();

    const auto dealt = session.Dump("dealt"), drawn = session.Dump("drawn");
    EXPECT_EQ(dealt["state"], 2) << "the first launch dealt a game";
    EXPECT_EQ(Table{dealt}.Count(14), 24u);
    // The mouse press and release went through the window's events and drew a card.
    EXPECT_EQ(Table{drawn}.Count(14), 23u);
    EXPECT_EQ(Table{drawn}.Count(11), 1u);
    EXPECT_EQ(drawn["step"], 1);
    EXPECT_TRUE(session.LogContains("uiList.Length 0 uiList2.Length 0")) << "Escape is the back key";

    // The window's own renderer drew the felt and the cards.
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_GT(picture->w, 100);
    EXPECT_GT(picture->h, picture->w) << "a portrait phone";
    EXPECT_GT(Share(picture, {255, 255, 255, 255}, 8), 0.03) << "card faces";
    EXPECT_GT(Share(picture, {0x2E, 0x9A, 0x5E, 255}, 60), 0.3) << "the classic felt";
    SDL_FreeSurface(picture);

    // Closing the window saved the game in progress: the next launch resumes it, card for card.
    ASSERT_EQ(session.Run({"wait 2", "dump resumed"}), 0);
    const auto resumed = session.Dump("resumed");
    EXPECT_EQ(resumed["step"], 1);
    EXPECT_EQ(resumed["piles"], drawn["piles"]) << "the same table, where the player left it";
}

float Distance(const nlohmann::json& card, float x, float y) {
    return std::hypot(card["screen"][0].get<float>() - x, card["screen"][1].get<float>() - y);
}

// The card wherever it lies in a dump (a dragged card stays on its pile).
const nlohmann::json* CardIn(const nlohmann::json& dump, int id) {
    for (const auto& pile : dump["piles"])
        for (const auto& card : pile["cards"])
            if (card["id"] == id) return &card;
    return nullptr;
}

TEST(WindowE2E, TheClockStandsStillWhileTheWindowIsAwayAndADraggedCardStaysUnderTheMouse) {
    if (!SolitaireSession::WindowAvailable()) GTEST_SKIP() << "no virtual X display (xvfb-run) here";
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    session.InWindow();
    ASSERT_EQ(session.Run({"wait 3", "dump start", "background", "dump away", "wait 3", "dump still",
                           "foreground", "wait 3", "dump back"}),
              0);
    const auto away = session.Dump("away"), still = session.Dump("still"), back = session.Dump("back");
    EXPECT_EQ(still["time"], away["time"]) << "the window lost the focus";
    EXPECT_GE(back["time"].get<int>() - still["time"].get<int>(), 1) << "and has it again";

    // The same first deal on a fresh install: drag the top card of the middle column with the mouse.
    const auto start = session.Dump("start");
    const auto* top = Table{start}.Top(3);
    ASSERT_TRUE(top);
    const int card = (*top)["id"];
    const float cx = (*top)["screen"][0], cy = (*top)["screen"][1];
    // Whole pixels, which the window's mouse events carry exactly; off centre, as a hand grabs.
    const float px = std::round(cx) + 7, py = std::round(cy) + 11;
    auto at = [&](float dx, float dy) {
        return std::to_string(int(px + dx)) + " " + std::to_string(int(py + dy));
    };
    testing_support::TempDir other;
    SolitaireSession dragged{GameBinary(), other.path() / "data"};
    dragged.InWindow();
    ASSERT_EQ(dragged.Run({"wait 3", "press " + at(0, 0), "move " + at(12, -8), "dump within",
                           "move " + at(36, -24), "dump begun", "move " + at(60, -40), "dump far",
                           "release " + at(0, 0), "wait 0.6", "dump back"}),
              0);
    const auto within = dragged.Dump("within"), begun = dragged.Dump("begun"), far = dragged.Dump("far"),
               returned = dragged.Dump("back");
    for (const auto* dump : {&within, &begun, &far, &returned}) ASSERT_TRUE(CardIn(*dump, card));
    constexpr float kNear = 0.01f;  // pixels
    EXPECT_LT(Distance(*CardIn(within, card), cx, cy), kNear) << "no drag within the threshold";
    EXPECT_LT(Distance(*CardIn(begun, card), cx + 36, cy - 24), kNear) << "the first frame of the drag";
    EXPECT_LT(Distance(*CardIn(far, card), cx + 60, cy - 40), kNear);
    EXPECT_LT(Distance(*CardIn(returned, card), cx, cy), kNear) << "no pile takes it where it came from";
}

// Without a GPU device OpenGL would be Mesa's software rasterizer, which costs some 75 MB and more time
// per frame than SDL's own software renderer; the window picks the latter.
TEST(WindowE2E, WithoutAGpuTheWindowDrawsWithTheSoftwareRenderer) {
    if (!SolitaireSession::WindowAvailable()) GTEST_SKIP() << "no virtual X display (xvfb-run) here";
    std::error_code ec;
    if (std::filesystem::exists("/dev/dri", ec) || std::getenv("SDL_RENDER_DRIVER"))
        GTEST_SKIP() << "a GPU device (or a chosen driver) here";
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    session.InWindow();
    ASSERT_EQ(session.Run({"wait 0.5"}), 0);
    EXPECT_TRUE(session.LogContains("renderer: software (no GPU)"));
}

}  // namespace
}  // namespace e2e
