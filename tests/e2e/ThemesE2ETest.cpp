// The theme dialog end to end: the built game, headless (and once in a window for the wheel), opened
// from the game screen's theme button, as a player browses, applies and unlocks themes.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// Script lines run in the order they are listed, so these waits come right after the step they
// give time to: kLoaded before the first click, kShown after the dialog is opened and before it is
// dumped or clicked.
constexpr const char* kLoaded = "wait 2.5";
constexpr const char* kOpenThemes = "click BtnTheme";
constexpr const char* kShown = "wait 0.6";
constexpr const char* kCloseThemes = "click UITipTheme/Panel/Header/BtnClose";
// The closing slash matters: ListedThemes cuts exactly this prefix off a path and expects the
// item's name to come next, and Caption appends that name directly.
const std::string kItems = "UIControl/CanvasFloat/UITipTheme/Panel/mScrollList/mTransform/";

// Theme numbers as the item names carry them, counted from 1. The saved settings count from 0, so
// theme 41 here is entry 40 there.
constexpr int kDailyQueue[] = {41, 42, 43, 39, 32, 40, 7, 34, 37, 2, 6, 16, 18, 20, 21, 23, 25, 26, 29, 30};

// Each test follows one path: SetPref seeds the saved records, Run plays a script against the
// built game, and the dumps, screenshots and stored prefs that the script wrote are read back
// afterwards. A file can be read only if the script had a line to write it. GoogleTest builds a
// new fixture for each test, so no saved data passes from one to the next.
class ThemesE2E : public ::testing::Test {
  protected:
    // Declared before session, whose initialiser uses its path; the reverse order of destruction
    // also keeps the folder until the session is gone.
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};

    // Shot and Prefs only compose a script line; nothing is written until Run reaches it. Prefs
    // must be in the script before StoredSettings can read the result.
    std::string Shot(const std::string& name) { return "screenshot " + session.File(name + ".png").string(); }
    std::string Prefs() { return "prefs " + session.File("prefs.json").string(); }
    // The record is JSON kept as text inside the prefs JSON, hence the second parse. A record that
    // was never stored reads as an empty object, and malformed text gives a discarded value
    // instead of an exception.
    nlohmann::json StoredSettings() {
        const auto prefs = session.Dump("prefs");
        return nlohmann::json::parse(prefs.value("DataSettingSave", std::string("{}")), nullptr, false);
    }
};

// A screenshot as ARGB pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<Uint32> pixels;
    // A file that cannot be loaded or converted leaves the size at 0 x 0 and no pixels, which
    // Changed answers with -1.
    explicit Picture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return;
        // One fixed format, whatever the file held, lets Changed pick the colour channels out with
        // the same shifts for both pictures.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return;
        w = argb->w, h = argb->h;
        // The pitch is a row's length in bytes and may include padding, so the source row starts
        // at y * (pitch / 4) pixels. The copy has no padding: its pixel (x, y) is at y * w + x.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x]);
        SDL_FreeSurface(argb);
    }
    // The share of pixels inside the box (x, y, width, height) that differ clearly between the two.
    [[nodiscard]] double Changed(const Picture& other, int x0, int y0, int bw, int bh) const {
        // Pictures of different sizes, or two that failed to load, have no share to report; -1
        // lies below any real share, so a check for a minimum change fails on it.
        if (other.w != w || other.h != h || w == 0) return -1;
        // The box is not clipped: it must lie inside the picture and hold at least one pixel,
        // since the result divides by the number of pixels visited.
        long changed = 0, all = 0;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x, ++all) {
                const Uint32 a = pixels[std::size_t(y * w + x)], b = other.pixels[std::size_t(y * w + x)];
                // The sum of the blue, green and red differences, from 0 to 765, with alpha left
                // out. A pixel 13 off in each channel sums to 39 and counts as unchanged; 14 off
                // in each gives 42 and counts as changed.
                int distance = 0;
                for (int shift : {0, 8, 16})
                    distance += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
                if (distance > 40) ++changed;
            }
        return double(changed) / double(all);
    }
};

// The theme numbers whose item has text under it in the dump, and the caption each shows.
std::set<int> ListedThemes(const nlohmann::json& dump) {
    std::set<int> numbers;
    for (const auto& [path, text] : dump["texts"].items()) {
        // rfind with position 0 can match only at the start, so this skips texts outside the list.
        if (path.rfind(kItems, 0) != 0) continue;
        const std::string rest = path.substr(kItems.size());  // "UIThemeItem9/Lock/..."
        // For "UIThemeItem9/Lock/..." the 11 letters of the name are dropped and stoi reads 9,
        // stopping at the slash. An item with several texts is still one entry in the set.
        numbers.insert(std::stoi(rest.substr(std::string("UIThemeItem").size())));
    }
    return numbers;
}

std::string Caption(const nlohmann::json& dump, int number, const std::string& path) {
    const auto& texts = dump["texts"];
    const std::string key = kItems + "UIThemeItem" + std::to_string(number) + "/" + path;
    // The lookup is guarded because a const json must not be indexed with a missing key; "(none)"
    // then shows up in the failed comparison.
    return texts.contains(key) ? texts[key].get<std::string>() : std::string("(none)");
}

TEST_F(ThemesE2E, AFreshInstallListsFortyThemesWithThemeOneInUseAndTheDailyGiftsCaptioned) {
    ASSERT_EQ(
        session.Run({kLoaded, kOpenThemes, kShown, "dump list", kCloseThemes, "wait 0.3", "dump closed"}), 0);
    const auto list = session.Dump("list");
    EXPECT_EQ(list["dialogs"], nlohmann::json::array({"UIGame", "UITipTheme"}));
    const std::set<int> listed = ListedThemes(list);
    EXPECT_EQ(listed.size(), 40u);
    for (int hidden : {12, 13, 14, 15}) EXPECT_EQ(listed.count(hidden), 0u) << hidden;
    EXPECT_EQ(Caption(list, 1, "InUse/Strip/Label"), "In use");
    int daily = 0, video = 0;
    for (int number : listed) {
        if (number == 1) continue;
        // The queue decides which label is looked up, so a theme showing the other kind of lock
        // reads "(none)" and fails.
        const bool queued =
            std::find(std::begin(kDailyQueue), std::end(kDailyQueue), number) != std::end(kDailyQueue);
        const std::string shown =
            Caption(list, number, queued ? "Lock/Strip/mTextDaily/Label" : "Lock/Strip/mTextLogin/Label");
        EXPECT_EQ(shown, queued ? "Daily gift" : "Free") << number;
        (queued ? daily : video) += 1;
    }
    // Of the 40 listed themes, theme 1 is skipped as the one in use; the other 39 split into the
    // 20 queued ones and 19 more.
    EXPECT_EQ(daily, 20);
    EXPECT_EQ(video, 19);
    EXPECT_EQ(session.Dump("closed")["dialogs"], nlohmann::json::array({"UIGame"}));
}

TEST_F(ThemesE2E, ChoosingAnOwnedThemeRedrawsTheTableAtOnceAndTheNextLaunchDrawsIt) {
    // Entries 0 and 8 are themes 1 and 9, so item 9 is owned and has an UnLock part to click.
    session.SetPref("DataSettingSave", R"({"UnLockTheme":[0,8]})");
    ASSERT_EQ(session.Run({kLoaded, Shot("before"), kOpenThemes, kShown, "click UIThemeItem9/UnLock",
                           "wait 0.2", kCloseThemes, "wait 0.5", "dump after", Shot("after"), Prefs()}),
              0);
    EXPECT_EQ(StoredSettings()["Theme"], 8);
    const Picture before(session.File("before.png").string()), after(session.File("after.png").string());
    ASSERT_GT(before.w, 0);
    const auto dump = session.Dump("after");
    // The felt between the foundations and the columns, and the stock's card back.
    EXPECT_GT(before.Changed(after, 0, 640, before.w, 120), 0.9) << "the background";
    // The last card of pile 14, the stock; a 40 x 60 box around its screen position is compared
    // below.
    const auto& stock = dump["piles"][14]["cards"].back()["screen"];
    const int sx = stock[0].get<int>(), sy = stock[1].get<int>();
    EXPECT_GT(before.Changed(after, sx - 20, sy - 30, 40, 60), 0.5) << "the card backs";

    // No SetPref here, so the theme can come only from what the first run left in the shared data
    // folder.
    SolitaireSession nextLaunch{GameBinary(), dir.path() / "data"};  // the same data, no stored prefs
    ASSERT_EQ(nextLaunch.Run({kLoaded, Shot("next")}), 0);
    const Picture next(session.File("next.png").string());
    EXPECT_LT(after.Changed(next, 0, 640, after.w, 120), 0.02) << "the next launch draws the chosen theme";
}

TEST_F(ThemesE2E, TheSixthRewardedVideoOfTheDayOpensTheUnavailableNotice) {
    // Five theme videos already watched today (the day's routine ran this morning).
    session.SetPref("DataGameUserSave", R"({"finishDailyTime":2,"finishDailyMonth":3})");
    // The date stored above keeps this count of 5 from being cleared as a new day's.
    session.SetPref("DataDailyGiftSave", R"({"oneDayTimes":0,"oneDayAdTimes":5})");
    ASSERT_EQ(session.Run({kLoaded, kOpenThemes, kShown, "click UIThemeItem44/Lock", "wait 0.5", "dump offer",
                           "click UITipNewSkinVideoGet/Panel/BtnWatch", "wait 0.6", "dump refused", Prefs()}),
              0);
    EXPECT_EQ(session.Dump("offer")["dialogs"],
              nlohmann::json::array({"UIGame", "UITipTheme", "UITipNewSkinVideoGet"}));
    EXPECT_EQ(session.Dump("refused")["dialogs"],
              nlohmann::json::array({"UIGame", "UITipTheme", "UITipVideoUnavailable"}));
    // Theme 44 would have been stored as 43; the list still holds theme 1 alone, and the count
    // below stays at 5.
    EXPECT_EQ(StoredSettings()["UnLockTheme"], nlohmann::json::array({0}));
    const auto gifts = nlohmann::json::parse(session.Dump("prefs")["DataDailyGiftSave"].get<std::string>());
    EXPECT_EQ(gifts["oneDayAdTimes"], 5);
}

TEST_F(ThemesE2E, DamagedThemeRecordsStartOnThemeOneWithTheValidEntriesAndLogWhatWasIgnored) {
    // An untouched install in a folder of its own supplies the picture of theme 1's table to
    // compare with.
    SolitaireSession fresh{GameBinary(), dir.path() / "fresh"};
    ASSERT_EQ(fresh.Run({kLoaded, "screenshot " + fresh.File("fresh.png").string()}), 0);
    // Each list mixes good and bad entries: Theme 99 falls back to 0, UnLockTheme keeps 0 and the
    // first 5, and newTheme loses 12, which is hidden theme 13, but keeps 5. Entry 5 is theme 6,
    // whose captions are checked at the end.
    session.SetPref("DataSettingSave", R"({"Theme":99,"UnLockTheme":[0,5,5,77],"newTheme":[12,5]})");
    ASSERT_EQ(session.Run({kLoaded, Shot("damaged"), kOpenThemes, kShown, "dump list", Prefs()}), 0);
    EXPECT_TRUE(session.LogContains("theme 99 ignored"));
    EXPECT_TRUE(session.LogContains("theme entry 5 ignored (a repeat in UnLockTheme)"));
    EXPECT_TRUE(session.LogContains("theme entry 77 ignored (no such theme in UnLockTheme)"));
    EXPECT_TRUE(session.LogContains("new theme 12 ignored (hidden theme)"));
    const auto settings = StoredSettings();
    EXPECT_EQ(settings["Theme"], 0);
    EXPECT_EQ(settings["UnLockTheme"], nlohmann::json::array({0, 5}));
    EXPECT_EQ(settings["newTheme"], nlohmann::json::array({5}));
    const Picture damaged(session.File("damaged.png").string()), clean(fresh.File("fresh.png").string());
    EXPECT_LT(clean.Changed(damaged, 0, 640, clean.w, 120), 0.02) << "theme 1's table, not a blank one";
    const auto list = session.Dump("list");
    EXPECT_EQ(Caption(list, 1, "InUse/Strip/Label"), "In use");
    EXPECT_EQ(Caption(list, 6, "UnLock/Strip/Label"), "Use");
    EXPECT_EQ(Caption(list, 6, "mNew/Label"), "NEW");
}

TEST_F(ThemesE2E, InTheWindowTheWheelAndADragScrollTheList) {
    if (!SolitaireSession::WindowAvailable()) GTEST_SKIP() << "no virtual X display (xvfb-run) here";
    session.InWindow();  // a 360 x 640 window
    // The wheel goes 4 steps down and then 10 up, more than it came, so the "back" picture matches
    // the first one only if the list stops at its top. The drag then starts from that same
    // position.
    ASSERT_EQ(session.Run({"wait 3", kOpenThemes, "wait 0.8", Shot("top"), "wheel 180 350 -4", "wait 0.2",
                           Shot("wheeled"), "wheel 180 350 10", "wait 0.2", Shot("back"),
                           "drag 180 500 180 250 0.2", "wait 1.5", Shot("dragged")}),
              0);
    const Picture top(session.File("top.png").string()), wheeled(session.File("wheeled.png").string()),
        back(session.File("back.png").string()), dragged(session.File("dragged.png").string());
    ASSERT_GT(top.w, 0);
    // The list's area, below the dialog's header.
    const int x = top.w / 8, y = top.h / 4, w = top.w * 3 / 4, h = top.h / 2;
    // The area is taken as fractions of the picture: at 360 x 640 it starts at (45, 160) and
    // measures 270 x 320.
    EXPECT_GT(top.Changed(wheeled, x, y, w, h), 0.2) << "the wheel moved the list";
    EXPECT_LT(top.Changed(back, x, y, w, h), 0.02) << "and back to the top, no further";
    EXPECT_GT(top.Changed(dragged, x, y, w, h), 0.2) << "a drag moved it";
}

}  // namespace
}  // namespace e2e
