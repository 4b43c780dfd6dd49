// A first start on a Korean device, through the built game and its packaged fonts: the harness's screenshot
// of the game screen draws every caption with glyphs that a shipped font provides (the renderer logs each
// text it cannot draw whole; this one drew "시간" as a box and two pieces).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

// The device language of the game's first start comes from the environment the test hands down.
class DeviceLanguage {
  public:
    explicit DeviceLanguage(const char* code) {
        if (const char* old = std::getenv("LANGUAGE")) old_ = old;
        setenv("LANGUAGE", code, 1);
    }
    ~DeviceLanguage() {
        if (old_.empty())
            unsetenv("LANGUAGE");
        else
            setenv("LANGUAGE", old_.c_str(), 1);
    }

  private:
    std::string old_;
};

TEST(KoreanScreenE2E, TheGameScreenScreenshotHasNoMissingGlyph) {
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
    const auto shot = session.File("korean.png");
    {
        DeviceLanguage korean("ko");
        ASSERT_EQ(session.Run({"wait 2.5", "screenshot " + shot.string(), "dump screen"}), 0);
    }
    const auto dump = session.Dump("screen");
    const std::string bar = "UIControl/Canvas/UIGame/";
    EXPECT_EQ(dump["texts"][bar + "TopBar/StatTime/Label"], "시간");
    EXPECT_EQ(dump["texts"][bar + "BottomBar/BtnShowTipGame/Label"], "새 게임");
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(session.LogContains("missing glyph"));
    EXPECT_FALSE(session.LogContains("cannot open font"));
}

}  // namespace
}  // namespace e2e
