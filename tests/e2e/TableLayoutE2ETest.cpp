// The table's layout end to end: where the piles lie on phones, tall phones, tablets and in landscape,
// for either hand, after a launch and after the screen changes shape, and where the bars lie over it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

const std::filesystem::path& gBinary = GameBinary();

constexpr const char* kLoaded = "wait 2.5";  // loading (about 35 frames) plus the deal
constexpr const char* kToggle = "click UIControl/Canvas/UIGame/BottomBar/BtnSetBottomUpDown";
constexpr const char* kLeftHand = R"({"handtype":true})";

struct Spot {
    int x, y;
};

// Every pile in table units, origin at the table's centre, y up.
struct Layout {
    const char* name;
    int width, height;  // the screen, pixels
    bool leftHand;
    Spot stock;
    std::array<Spot, 4> foundations;  // piles 7 to 10
    std::array<int, 3> wasteX;        // discard1, discard2, discard3
    int wasteY;
    std::array<int, 7> columnsX;
    int columnsY;
};

// Worked by hand from the layout rules, with the table as large as the reference size (no room is kept
// for the bars), every division an integer one.
//
// Portrait, table W x H: card w = (W - 40) / 7, h = int(w / 90 * 130), gap b = min((W - 7w) / 8, w / 2),
// c = 3(b + w); top row E = H/2 - 30 - 30 - h/2 - 40; columns at E - 15 - h, or E - 45 - h when the
// reference height exceeds 1280.
//   720 x 1280 (phone 720x1280):        w 97, h 140, b 5, c 306, E 470, columns 315.
//   720 x 1560 (tall phone 1080x2340):  w 97, h 140, b 5, c 306, E 610, columns 425.
//   960 x 1280 (tablet 1536x2048):      w 131, h 189, b 5, c 408, E 446, columns 242; w/3 = 43.
// Landscape, table W x H: w = (W - 70) / 13, b = min((W - 11w) / 12, w / 2), sides A = 2b - W/2 + 10 +
// w/2 and B = -A; stock at -(15 + h/2), waste at h/2, top line T = H/2 - h/2 - 20, foundations
// T - i(h + 8), columns at 114j - 342 (j(b + w) - 3w - 3b).
//   1280 x 720 (1280x720):  w 93, h 134, b 21, B 542, stock -82, waste 67 (w/3 = 31), T 273.
//   1280 x 960 (1024x768):  the same cards, T 393.
const Layout kPhone{"phone",
                    720,
                    1280,
                    false,
                    {306, 470},
                    {{{-306, 470}, {-204, 470}, {-102, 470}, {0, 470}}},
                    {204, 172, 140},
                    470,
                    {-306, -204, -102, 0, 102, 204, 306},
                    315};
const Layout kPhoneLeft{"phone, left hand",
                        720,
                        1280,
                        true,
                        {-306, 470},
                        {{{306, 470}, {204, 470}, {102, 470}, {0, 470}}},
                        {-140, -172, -204},
                        470,
                        {-306, -204, -102, 0, 102, 204, 306},
                        315};
const Layout kTallPhone{"tall phone",
                        1080,
                        2340,
                        false,
                        {306, 610},
                        {{{-306, 610}, {-204, 610}, {-102, 610}, {0, 610}}},
                        {204, 172, 140},
                        610,
                        {-306, -204, -102, 0, 102, 204, 306},
                        425};
const Layout kTablet{"tablet",
                     1536,
                     2048,
                     false,
                     {408, 446},
                     {{{-408, 446}, {-272, 446}, {-136, 446}, {0, 446}}},
                     {272, 229, 186},
                     446,
                     {-408, -272, -136, 0, 136, 272, 408},
                     242};
const Layout kLandscape{"landscape",
                        1280,
                        720,
                        false,
                        {542, -82},
                        {{{-542, 273}, {-542, 131}, {-542, -11}, {-542, -153}}},
                        {542, 511, 480},
                        67,
                        {-342, -228, -114, 0, 114, 228, 342},
                        273};
const Layout kLandscapeLeft{"landscape, left hand",
                            1280,
                            720,
                            true,
                            {-542, -82},
                            {{{542, 273}, {542, 131}, {542, -11}, {542, -153}}},
                            {-480, -511, -542},
                            67,
                            {-342, -228, -114, 0, 114, 228, 342},
                            273};
const Layout kSquareLandscape{"landscape 4:3",
                              1024,
                              768,
                              false,
                              {542, -82},
                              {{{-542, 393}, {-542, 251}, {-542, 109}, {-542, -33}}},
                              {542, 511, 480},
                              67,
                              {-342, -228, -114, 0, 114, 228, 342},
                              393};

void ExpectPile(const nlohmann::json& dump, int id, Spot want, const std::string& where) {
    const auto& pile = dump["piles"][std::size_t(id)];
    EXPECT_EQ(pile["x"].get<float>(), float(want.x)) << where << ", pile " << id;
    EXPECT_EQ(pile["y"].get<float>(), float(want.y)) << where << ", pile " << id;
}

void ExpectLayout(const nlohmann::json& dump, const Layout& want, const std::string& where) {
    ExpectPile(dump, 14, want.stock, where);
    for (int i = 0; i < 4; ++i) ExpectPile(dump, 7 + i, want.foundations[std::size_t(i)], where);
    for (int i = 0; i < 3; ++i) ExpectPile(dump, 11 + i, {want.wasteX[std::size_t(i)], want.wasteY}, where);
    for (int j = 0; j < 7; ++j) ExpectPile(dump, j, {want.columnsX[std::size_t(j)], want.columnsY}, where);
}

// Window rectangles [left, top, width, height].
struct Box {
    float left, top, width, height;
    [[nodiscard]] float right() const { return left + width; }
    [[nodiscard]] float bottom() const { return top + height; }
    [[nodiscard]] float centreX() const { return left + width / 2; }
    [[nodiscard]] float centreY() const { return top + height / 2; }
    [[nodiscard]] bool Overlaps(const Box& o) const {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
};

Box BoxOf(const nlohmann::json& rect) {
    return {rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
}

Box PileBox(const nlohmann::json& dump, int id) {
    return BoxOf(dump["piles"][std::size_t(id)]["rect"]);
}

void ExpectEveryPileOnScreen(const nlohmann::json& dump, int width, int height, const std::string& where) {
    for (int id = 0; id < 15; ++id) {
        const Box box = PileBox(dump, id);
        EXPECT_GE(box.left, 0) << where << ", pile " << id;
        EXPECT_GE(box.top, 0) << where << ", pile " << id;
        EXPECT_LE(box.right(), float(width)) << where << ", pile " << id;
        EXPECT_LE(box.bottom(), float(height)) << where << ", pile " << id;
    }
}

// The bars may cover long columns (the player slides the button bar away for them), never the stock,
// the waste or the foundations.
void ExpectBarsClearOfTheTopPiles(const nlohmann::json& dump, const std::string& where) {
    for (const char* bar : {"TopBar", "BottomBar", "BottomBar/BtnSetBottomUpDown"}) {
        ASSERT_TRUE(dump["bars"].contains(bar)) << where << ", " << bar;
        const Box box = BoxOf(dump["bars"][bar]);
        for (int id = 7; id < 15; ++id)
            EXPECT_FALSE(box.Overlaps(PileBox(dump, id))) << where << ": " << bar << " covers pile " << id;
    }
}

class TableLayoutE2E : public ::testing::Test {
  protected:
    // A fresh install on the layout's device, run on the script; answers the dump named "table".
    nlohmann::json Launch(const Layout& layout, std::vector<std::string> lines, bool inWindow = false) {
        SolitaireSession& session = *sessions_.emplace_back(std::make_unique<Fresh>())->session;
        if (inWindow) session.InWindow();
        session.SetScreen(layout.width, layout.height);
        if (layout.leftHand) session.SetPref("DataSettingSave", kLeftHand);
        EXPECT_EQ(session.Run(lines), 0) << layout.name;
        return session.Dump("table");
    }
    SolitaireSession& LastSession() { return *sessions_.back()->session; }

  private:
    struct Fresh {
        testing_support::TempDir dir;
        std::unique_ptr<SolitaireSession> session =
            std::make_unique<SolitaireSession>(gBinary, dir.path() / "data");
    };
    std::vector<std::unique_ptr<Fresh>> sessions_;
};

TEST_F(TableLayoutE2E, PilesLieWhereTheLayoutRulesPutThemOnEveryDevice) {
    for (const Layout* layout :
         {&kPhone, &kPhoneLeft, &kTallPhone, &kTablet, &kLandscape, &kLandscapeLeft, &kSquareLandscape}) {
        const auto dump = Launch(*layout, {kLoaded, "dump table"});
        ASSERT_TRUE(dump.is_object()) << layout->name;
        ExpectLayout(dump, *layout, layout->name);
        ExpectEveryPileOnScreen(dump, layout->width, layout->height, layout->name);
        ExpectBarsClearOfTheTopPiles(dump, layout->name);
    }
}

TEST_F(TableLayoutE2E, AScreenOfAnotherShapeLaysTheTableOutAsALaunchThere) {
    struct Resize {
        const Layout& from;
        const Layout& to;
    };
    for (const Resize& r : {Resize{kPhone, kSquareLandscape}, Resize{kTallPhone, kTablet},
                            Resize{kLandscape, kTallPhone}, Resize{kTablet, kPhone}}) {
        const std::string where = std::string(r.from.name) + " to " + r.to.name;
        const std::string screen = "screen " + std::to_string(r.to.width) + "x" + std::to_string(r.to.height);
        const auto dump = Launch(
            r.from, {kLoaded, screen, "wait 0.5", "dump table", "tap-pile 14", "wait 0.5", "dump drawn"});
        ASSERT_TRUE(dump.is_object()) << where;
        ExpectLayout(dump, r.to, where);
        ExpectEveryPileOnScreen(dump, r.to.width, r.to.height, where);
        ExpectBarsClearOfTheTopPiles(dump, where);
        // A tap on the stock still draws a card: it is neither under a bar nor taken for a hint.
        const auto drawn = LastSession().Dump("drawn");
        EXPECT_EQ(Table{drawn}.Count(14), 23u) << where;
        EXPECT_EQ(Table{drawn}.Count(11), 1u) << where;
        EXPECT_EQ(drawn["step"], 1) << where;
        EXPECT_TRUE(drawn["hints"].empty()) << where;
    }
}

// A screen that changes shape while the app still loads, before the game screen is up.
TEST_F(TableLayoutE2E, AScreenChangedWhileLoadingIsLaidOutAsALaunchThere) {
    for (const char* early : {"frames 2", "frames 9", "frames 10", "frames 11", "frames 12", "frames 40"}) {
        const auto dump = Launch(kPhone, {early, "screen 1024x768", kLoaded, "dump table"});
        ASSERT_TRUE(dump.is_object()) << early;
        ExpectLayout(dump, kSquareLandscape, early);
        ExpectEveryPileOnScreen(dump, 1024, 768, early);
    }
}

// The same in the game's window, resized as a player resizes it.
TEST_F(TableLayoutE2E, AResizedWindowLaysTheTableOutAsALaunchThere) {
    if (!SolitaireSession::WindowAvailable()) GTEST_SKIP() << "no virtual X display (xvfb-run) here";
    const auto dump = Launch(
        kPhone,
        {kLoaded, "screen 1024x768", "wait 0.5", "dump table", "tap-pile 14", "wait 0.5", "dump drawn"},
        true);
    ASSERT_TRUE(dump.is_object());
    ExpectLayout(dump, kSquareLandscape, "window");
    ExpectEveryPileOnScreen(dump, 1024, 768, "window");
    ExpectBarsClearOfTheTopPiles(dump, "window");
    const auto drawn = LastSession().Dump("drawn");
    EXPECT_EQ(Table{drawn}.Count(14), 23u);
    EXPECT_EQ(Table{drawn}.Count(11), 1u);
    EXPECT_TRUE(drawn["hints"].empty());
}

// The button bar slides off the bottom of the screen and back, leaving its toggle at the screen's edge.
TEST_F(TableLayoutE2E, TheToggleSlidesTheButtonBarAwayAndBackInEveryLayout) {
    for (const Layout* layout : {&kPhone, &kPhoneLeft, &kLandscape, &kLandscapeLeft}) {
        const auto up = Launch(*layout, {kLoaded, "dump table", kToggle, "wait 0.5", "dump down", kToggle,
                                         "wait 0.5", "dump back"});
        const auto down = LastSession().Dump("down"), back = LastSession().Dump("back");
        const float height = float(layout->height);
        ASSERT_TRUE(up["bars"].contains("BottomBar")) << layout->name;
        ASSERT_TRUE(down["bars"].contains("BottomBar")) << layout->name;
        EXPECT_EQ(BoxOf(up["bars"]["BottomBar"]).bottom(), height) << layout->name;
        EXPECT_GE(BoxOf(down["bars"]["BottomBar"]).top, height - 1) << layout->name << ": the bar slid away";
        const Box toggle = BoxOf(down["bars"]["BottomBar/BtnSetBottomUpDown"]);
        EXPECT_LE(toggle.bottom(), height + 1) << layout->name << ": the toggle stays in reach";
        EXPECT_GE(toggle.top, 0) << layout->name;
        EXPECT_EQ(back["bars"]["BottomBar"], up["bars"]["BottomBar"]) << layout->name;
    }
}

// A left hand sees the right hand's bars mirrored: each button at the mirrored place, the same height,
// so that the order of the buttons reads backwards along the bar and never turns upside down.
TEST_F(TableLayoutE2E, ALeftHandMirrorsTheBarsOfTheRightHand) {
    const char* widgets[] = {"BottomBar/BtnShowTipGame",
                             "BottomBar/BtnOption",
                             "BottomBar/BtnTheme",
                             "BottomBar/BtnHint",
                             "BottomBar/BtnUndo",
                             "BottomBar/BtnSetBottomUpDown",
                             "TopBar",
                             "BottomBar"};
    struct Pair {
        const Layout& right;
        const Layout& left;
    };
    for (const Pair& p : {Pair{kPhone, kPhoneLeft}, Pair{kLandscape, kLandscapeLeft}}) {
        const auto right = Launch(p.right, {kLoaded, "dump table"});
        const auto left = Launch(p.left, {kLoaded, "dump table"});
        const float width = float(p.right.width);
        for (const char* name : widgets) {
            ASSERT_TRUE(right["bars"].contains(name)) << p.right.name << ", " << name;
            ASSERT_TRUE(left["bars"].contains(name)) << p.left.name << ", " << name;
            const Box r = BoxOf(right["bars"][name]), l = BoxOf(left["bars"][name]);
            EXPECT_NEAR(l.centreX(), width - r.centreX(), 1) << p.left.name << ", " << name;
            EXPECT_NEAR(l.centreY(), r.centreY(), 1) << p.left.name << ", " << name;
        }
        // The new-game button sits at the far end from the playing thumb, the undo button nearest it.
        const float newGame = BoxOf(right["bars"]["BottomBar/BtnShowTipGame"]).centreX();
        const float undo = BoxOf(right["bars"]["BottomBar/BtnUndo"]).centreX();
        EXPECT_LT(newGame, undo) << p.right.name;
    }
}

}  // namespace
}  // namespace e2e
