/*
 * Checks the flight of the wand that MagicMove sends to a card: where it stops, which way it
 * faces, how it tilts and when it reports arrival. The tests start it with MoveTo, step the app
 * clock and read the node between steps.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "table/MagicMove.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

class MagicMoveTest : public TableFixture {
  protected:
    MagicMoveTest() { wand = MagicMove::Create(*tableNode, {0, 0, 0}); }
    MagicMove* wand = nullptr;
};

TEST_F(MagicMoveTest, TheWandStopsBesideTheCardMirroredWhenThePileIsRightOfCentre) {
    struct Case {
        float pileX;
        float stopX;
        bool mirrored;
    };
    // Integer division: a width of 97 gives 48 + 30 = 78, so a pile at 200 stops the wand at 122.
    const float side = static_cast<float>(Card::width() / 2 + 30);
    const Case cases[] = {{200, 200 - side, true}, {-200, -200 + side, false}, {0, side, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pileX);
        pile(3).node().SetLocalPosition({c.pileX, 300, 0});
        Lay(3, {Id(CardSuit::SUIT_CLUB, 8)});
        wand->node().SetLocalPosition({0, 0, 0});
        bool arrived = false;
        wand->MoveTo(card(CardSuit::SUIT_CLUB, 8).GetMagicMovePosition(), [&] { arrived = true; });
        EXPECT_TRUE(wand->node().activeSelf());
        EXPECT_EQ(wand->IsMirrored(), c.mirrored);
        app.Advance(0.55);
        EXPECT_NEAR(wand->node().localPosition().x, c.stopX, 0.01);
        // Runs the flight out, since the callback refers to this round's arrived.
        app.Advance(2.5);
        EXPECT_TRUE(arrived);
    }
}

TEST_F(MagicMoveTest, TheFlightWigglesAndEndsAfterTwoPointThreeSeconds) {
    bool arrived = false;
    wand->MoveTo({120, -40, 1}, [&] { arrived = true; });
    app.Advance(1.0);
    EXPECT_NEAR(wand->node().localRotation(), -10, 0.5);
    app.Advance(0.5);
    EXPECT_NEAR(wand->node().localRotation(), 10, 0.5);
    app.Advance(0.3);
    EXPECT_NEAR(wand->node().localRotation(), -25, 0.5);
    // 1.0 + 0.5 + 0.3 + 0.45 = 2.25, just short of the end; the next step reaches 2.35.
    app.Advance(0.45);
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(wand->node().activeSelf());
    app.Advance(0.1);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(wand->node().activeSelf());
}

TEST_F(MagicMoveTest, AKeptWandFliesAgainUnmirroredAndUpright) {
    wand->MoveTo({-100, 0, -1}, {});
    app.Advance(2.4);
    // Mirroring and tilt left by the first flight must be cleared here.
    wand->MoveTo({100, 0, 1}, {});
    EXPECT_FALSE(wand->IsMirrored());
    EXPECT_EQ(wand->node().localRotation(), 0);
    EXPECT_TRUE(wand->node().activeSelf());
}

}  // namespace
}  // namespace table::testing
