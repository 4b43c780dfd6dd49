/*
 * Checks where game->SetStacks puts the table's piles, for portrait and landscape and for either
 * hand. The fixture sets the hand in events before asking for the layout, then reads pile
 * positions back as whole numbers to compare with worked coordinates. Piles 0 to 6 are the
 * columns, 7 to 10 the foundations, 11 to 13 the waste and 14 the stock. The last test builds its
 * own app and table, because the screen size has to be chosen before the app exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "table/TableFixture.h"

namespace table::testing {
namespace {

struct Spot {
    int x, y;
    bool operator==(const Spot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Spot& s) {
    return os << "(" << s.x << ", " << s.y << ")";
}

class LayoutTest : public TableFixture {
  protected:
    // The hand must be set first: SetStacks is what turns it into positions, so a later change
    // would not show.
    void LayOut(bool landscape, bool leftHand) {
        events.leftHand = leftHand;
        game->SetStacks(landscape);
    }
    // Also checks that the pile sits at z = 1. The casts to int drop any fraction, so a Spot
    // cannot reveal a sub-unit offset.
    Spot At(int id) {
        const engine::Vector3 p = pile(id).node().localPosition();
        EXPECT_EQ(p.z, 1);
        return {int(p.x), int(p.y)};
    }
    std::vector<Spot> Columns() {
        std::vector<Spot> spots;
        for (int j = 0; j <= 6; ++j) spots.push_back(At(j));
        return spots;
    }
    // Siblings with a higher index draw later, so pile 11 covers 12 and 12 covers 13 where they
    // overlap.
    void ExpectWasteDrawnFrontToBack() {
        EXPECT_GT(pile(11).node().GetSiblingIndex(), pile(12).node().GetSiblingIndex());
        EXPECT_GT(pile(12).node().GetSiblingIndex(), pile(13).node().GetSiblingIndex());
    }
};

TEST_F(LayoutTest, PortraitRightHanded) {
    LayOut(false, false);
    EXPECT_EQ(Card::width(), 97);
    EXPECT_EQ(Card::height(), 140);
    // Columns are a card plus a gap apart, 97 + 5 = 102, so the outermost lies at 3 * 102 = 306.
    EXPECT_EQ(At(14), (Spot{306, 470}));
    EXPECT_EQ(At(7), (Spot{-306, 470}));
    EXPECT_EQ(At(8), (Spot{-204, 470}));
    EXPECT_EQ(At(9), (Spot{-102, 470}));
    EXPECT_EQ(At(10), (Spot{0, 470}));
    EXPECT_EQ(At(11), (Spot{204, 470}));
    // Waste piles overlap by steps of 97 / 3 = 32: 204, 172, 140.
    EXPECT_EQ(At(12), (Spot{172, 470}));
    EXPECT_EQ(At(13), (Spot{140, 470}));
    EXPECT_EQ(Columns(),
              (std::vector<Spot>{
                  {-306, 315}, {-204, 315}, {-102, 315}, {0, 315}, {102, 315}, {204, 315}, {306, 315}}));
    ExpectWasteDrawnFrontToBack();
    EXPECT_EQ(pile(14).GetStackType(), Stack::StackType::Main);
    EXPECT_EQ(pile(8).GetStackType(), Stack::StackType::Foundation);
    EXPECT_EQ(pile(12).GetStackType(), Stack::StackType::Discard);
    EXPECT_EQ(pile(4).GetStackType(), Stack::StackType::Tableau);
}

TEST_F(LayoutTest, PortraitLeftHandedMirrorsStockAndFoundations) {
    LayOut(false, true);
    EXPECT_EQ(At(14), (Spot{-306, 470}));
    EXPECT_EQ(At(7), (Spot{306, 470}));
    EXPECT_EQ(At(10), (Spot{0, 470}));
    // The waste is not a plain mirror image: pile 13 takes the outer place and 11 stays rightmost,
    // so the fan still opens the same way.
    EXPECT_EQ(At(13), (Spot{-204, 470}));
    EXPECT_EQ(At(12), (Spot{-172, 470}));
    EXPECT_EQ(At(11), (Spot{-140, 470}));
    EXPECT_EQ(At(0), (Spot{-306, 315}));
    ExpectWasteDrawnFrontToBack();
}

TEST_F(LayoutTest, LandscapeRightHanded) {
    // Landscape reads the portrait-frame table sideways: 1280 wide, 720 high.
    LayOut(true, false);
    EXPECT_EQ(Card::width(), 93);  // (1280 - 70) / 13
    EXPECT_EQ(Card::height(), 134);
    // Gap (1280 - 1023) / 12 = 21; sides at +-(640 - 42 - 10 - 46).
    EXPECT_EQ(At(14), (Spot{542, -82}));
    EXPECT_EQ(At(11), (Spot{542, 67}));
    EXPECT_EQ(At(12), (Spot{511, 67}));
    EXPECT_EQ(At(13), (Spot{480, 67}));
    // Foundations run down the side in steps of 142, a card height of 134 plus 8.
    EXPECT_EQ(At(7), (Spot{-542, 273}));
    EXPECT_EQ(At(8), (Spot{-542, 131}));
    EXPECT_EQ(At(10), (Spot{-542, -153}));
    EXPECT_EQ(Columns(),
              (std::vector<Spot>{
                  {-342, 273}, {-228, 273}, {-114, 273}, {0, 273}, {114, 273}, {228, 273}, {342, 273}}));
    ExpectWasteDrawnFrontToBack();
}

TEST_F(LayoutTest, LandscapeLeftHanded) {
    LayOut(true, true);
    EXPECT_EQ(At(14), (Spot{-542, -82}));
    EXPECT_EQ(At(13), (Spot{-542, 67}));
    EXPECT_EQ(At(12), (Spot{-511, 67}));
    EXPECT_EQ(At(11), (Spot{-480, 67}));
    EXPECT_EQ(At(7), (Spot{542, 273}));
    EXPECT_EQ(At(9), (Spot{542, -11}));
    EXPECT_EQ(At(6), (Spot{342, 273}));
    ExpectWasteDrawnFrontToBack();
}

TEST_F(LayoutTest, NarrowTableTruncatesEveryDivision) {
    // 700 wide: w = 94, h = 135, b = (700 - 658) / 8 = 5, c = 297; E = 640 - 30 - 30 - 67 - 40.
    ShareData::Layout().gameTableWidth = 700;
    LayOut(false, false);
    EXPECT_EQ(At(14), (Spot{297, 473}));
    EXPECT_EQ(At(11), (Spot{297 - 99, 473}));
    EXPECT_EQ(At(12), (Spot{198 - 31, 473}));
    EXPECT_EQ(At(13), (Spot{198 - 62, 473}));
    EXPECT_EQ(At(0), (Spot{-297, 473 - 15 - 135}));
}

// A tall phone: the reference height grows to 1400 while the table keeps its size.
TEST(TallLayout, TallScreensLowerTheColumnsByThirtyUnits) {
    engine::AppOptions options;
    options.screen.width = 720;
    options.screen.height = 1400;
    engine::App app(options);
    engine::Node& tableNode = app.CreateNode("GameTable");
    TableContext table;
    table.Create(tableNode);
    table.CreateCardsAndStacks(tableNode);
    ASSERT_EQ(ShareData::GetReferenceScreenHeight(), 1400);
    table.currentGame->SetStacks(false);
    // 315 - 30 = 285, while the stock keeps its usual 470.
    EXPECT_EQ(table.stacks[0]->node().localPosition().y, 285);
    EXPECT_EQ(table.stacks[14]->node().localPosition().y, 470);
}

}  // namespace
}  // namespace table::testing
