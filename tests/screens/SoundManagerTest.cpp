/*
 * Plays clips through SoundManager on SDL's dummy audio driver, which the fixture selects before
 * its App is built, so no sound device is needed. Clips start either directly or through the
 * SoundBus, and playingCount tells how many are sounding.
 */
#include "screens/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/App.h"
#include "engine/audio/SoundBus.h"

using namespace screens;

namespace {

struct SoundWorld : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    engine::App app;
};

}  // namespace

TEST_F(SoundWorld, EveryClipIsPreloadedAndTwoClipsInOneFrameBothPlay) {
    auto* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isAudioOn()) << "the dummy audio driver should open";
    EXPECT_EQ(sound->cachedAudiosEditor.at("ui_getgift"), "Sound/ui_getgift.mp3");
    EXPECT_EQ(sound->cachedAudiosEditor.size(), 11u);

    // No frame is stepped between the two calls, so the second clip must not replace the first.
    app.Service<engine::SoundBus>().Play("se_placecard");
    sound->PlaySound("se_placewincard");
    EXPECT_EQ(sound->playingCount(), 2);
}

TEST_F(SoundWorld, UnknownNamesPlayNothingAndABusyMixerGrows) {
    auto* sound = SoundManager::Instance();
    ASSERT_TRUE(sound->isAudioOn());
    sound->PlaySound("no_such_clip");
    sound->PlaySound("se_drawcard1.wav");  // names are without the extension
    EXPECT_EQ(sound->playingCount(), 0);
    for (int i = 0; i < 12; ++i) sound->PlaySound("g_victory");  // more than the first 8 channels
    EXPECT_EQ(sound->playingCount(), 12);
}
