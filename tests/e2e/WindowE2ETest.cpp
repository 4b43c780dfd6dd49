// The window app end to end: a real window on a virtual X display, played with mouse events sent
// through the window, drawn by the window's renderer, and saved when the window closes.
#include <SDL_image.h>
#include <gtest/gtest.h>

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
    EXPECT_TRUE(session.LogContains("quit confirmation asked of the ad policy")) << "Escape is the back key";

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

}  // namespace
}  // namespace e2e
