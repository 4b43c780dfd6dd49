// The layer stretch and the fixed-art adaptations on phones and tablets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "data/DataSetting.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/audio/SoundBus.h"
#include "screens/FullScreenSprite.h"
#include "screens/SoundManager.h"
#include "screens/UIControl.h"
#include "screens/WideScreenAdaptation.h"

using namespace screens;

namespace {

TEST(UIControlLayers, NarrowScreensMatchWidthAndWideOnesStretchUpToTheCap) {
    struct Case {
        int w, h;
        bool matchWidth;
        float rate;
    };
    // The reference aspect is 9:16 = 0.5625. 1080x2340 is narrower (0.46), so it matches width and
    // keeps rate 1. 1536x2048 is 0.75, and 0.75 / 0.5625 = 1.333 is cut to the cap of 1.2, while
    // 1200x1920 gives 1.111 and stays below it.
    for (const Case& c : {Case{1080, 1920, false, 1.f}, Case{1080, 2340, true, 1.f},
                          Case{1536, 2048, false, 1.2f}, Case{1200, 1920, false, 0.625f / 0.5625f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const float aspect = float(c.w) / float(c.h);
        EXPECT_EQ(UIControl::IsMatchWidth(aspect), c.matchWidth);
        EXPECT_NEAR(UIControl::RateFor(aspect), c.rate, 1e-5);
    }
}

TEST(WideScreen, ExactlyNineBySixteenChangesNothingAndATabletSpreadsAndGrowsSlots) {
    engine::App app;
    engine::Node& root = app.CreateNode("Root");
    engine::Node& button = root.CreateChild("Button");
    engine::Node& slot = root.CreateChild("Slot");
    auto* wide = root.AddComponent<WideScreenAdaptation>();
    wide->buttonObjects.push_back(button.Weak());
    wide->slotObjects.push_back(slot.Weak());
    button.SetLocalPosition({100, 50, 3});
    slot.SetLocalPosition({-60, 200, 3});

    // This call must leave the positions untouched, as the second Adapt starts from them.
    wide->Adapt(9.f / 16.f);
    EXPECT_EQ(button.localPosition().x, 100);
    EXPECT_EQ(slot.localScale().x, 1);

    wide->Adapt(3.f / 4.f);  // k = 1.333
    // Only x is spread by k: 100 * 1.333 for the button and -60 * 1.333 = -80 for the slot. A
    // button keeps its y and loses its z. A slot's y and scale grow by 1.2 instead of k, so 200
    // becomes 240.
    EXPECT_NEAR(button.localPosition().x, 133.33f, 0.01f);
    EXPECT_EQ(button.localPosition().y, 50);
    EXPECT_EQ(button.localPosition().z, 0);
    EXPECT_NEAR(slot.localPosition().x, -80, 0.01f);
    EXPECT_NEAR(slot.localPosition().y, 240, 0.01f);
    EXPECT_NEAR(slot.localScale().x, 1.2f, 1e-5);
    EXPECT_NEAR(slot.localScale().z, 1.2f, 1e-5);
}

TEST(FullScreenSpriteFit, ATallPhoneStretchesTheHeightAndKeepsTheWidth) {
    engine::App app;
    engine::Node& sprite = app.CreateNode("Bg");
    auto* fit = sprite.AddComponent<FullScreenSprite>();
    // With the safe area left out, the whole screen is the band to fill. The screen is passed
    // straight to Fit, so the app's own screen size plays no part.
    fit->matchSafeArea = false;
    engine::Screen tall;
    tall.width = 1080;
    tall.height = 2340;
    fit->Fit(tall);
    EXPECT_NEAR(sprite.localScale().y, 2340.f / 1080.f / 1.7777778f, 1e-4);  // about 1.22
    EXPECT_EQ(sprite.localScale().x, 1);
    EXPECT_NEAR(sprite.localPosition().y, 0, 1e-4) << "the whole screen is the band: nothing to shift";
}

struct SoundSetting : ::testing::Test {
    // Runs before the first fixture object is built, and so before its App can open the audio. The
    // dummy driver needs no sound device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    engine::App app;
};

TEST_F(SoundSetting, WithTheSoundOffNoEffectPlaysNotEvenTheTablesOwn) {
    auto* sound = SoundManager::Instance();
    ASSERT_TRUE(sound && sound->isAudioOn());
    auto* router = app.CreateNode("UIControl").AddComponent<UIControl>();
    router->AttachSoundBus();
    data::DataSetting::Instance()->SetGameSound(false);
    // Two ways to a sound are tried, the router's PlayAudio and the table's sound bus, and the
    // setting must silence both.
    UIControl::PlayAudio("se_btnclick");
    app.Service<engine::SoundBus>().Play("se_placecard");
    EXPECT_EQ(sound->playingCount(), 0);
    // Playing the same clip with the setting on shows that the silence came from the setting and
    // not from a bus nobody listens to.
    data::DataSetting::Instance()->SetGameSound(true);
    app.Service<engine::SoundBus>().Play("se_placecard");
    EXPECT_EQ(sound->playingCount(), 1);
}

}  // namespace
