/*
 * Loads picture files from disk into a UI image and checks the image's node, the runtime sprite
 * table and the file afterwards. Each test writes its files into the world's temporary folder,
 * calls Load with a view name and lets Settle finish the decoding. The view name is the key
 * throughout: it finds the sprite, releases it, and decides which of two loads counts.
 */
#include "ads/promotion/SelfAdPicture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "PromotionWorld.h"
#include "engine/Node.h"
#include "engine/WorkerTasks.h"
#include "engine/render/RuntimeSprites.h"
#include "engine/ui/Image.h"
#include "platform/core/LogLines.h"

namespace {

struct SelfAdPictureTest : promotion_test::PromotionWorld {
    engine::Image* image = nullptr;
    // The base SetUp has to come first, because it creates the app that the node is made in.
    void SetUp() override {
        PromotionWorld::SetUp();
        image = app->CreateNode("Picture").AddComponent<engine::Image>();
    }
    // The extra frame after the last worker task lets the frame loop take up what that task left
    // for it, before a test looks.
    void Settle() {
        ASSERT_TRUE(StepUntil([&] { return app->Service<engine::WorkerTasks>().Pending() == 0; }));
        app->Step(1.f / 60.f);
    }
};

TEST_F(SelfAdPictureTest, APictureShowsOnceDecodedAndGoesWithItsView) {
    const auto file = data / "0123456789abcdef0123456789abcdef";
    { std::ofstream(file, std::ios::binary) << promotion_test::PngBytes(30, 20); }
    pz::SelfAdPicture::Load(image->Weak<engine::Image>(), "view", file.string());
    // No frame has run since Load, so the node is hidden by the call itself and not by the
    // decoding.
    EXPECT_FALSE(image->node().activeSelf()) << "hidden until the picture is there";
    Settle();
    EXPECT_TRUE(image->node().activeSelf());
    EXPECT_EQ(image->atlas(), engine::RuntimeSprites::kAtlas);
    const auto* entry = app->Service<engine::RuntimeSprites>().Find("view");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->surface->w, 30);
    pz::SelfAdPicture::Release("view");
    EXPECT_EQ(app->Service<engine::RuntimeSprites>().Find("view"), nullptr);
}

// A cached file that no longer decodes (damaged on the disk) is dropped, so the next run downloads it
// again instead of failing on it forever.
TEST_F(SelfAdPictureTest, ACachedFileThatNoLongerDecodesIsDroppedFromTheCache) {
    const auto file = data / "0123456789abcdef0123456789abcdef";
    // A PNG ends with a 12-byte end chunk, so cutting 20 bytes also takes the checksum and last
    // data bytes of the chunk before it.
    const std::string picture = promotion_test::PngBytes(30, 20);
    { std::ofstream(file, std::ios::binary) << picture.substr(0, picture.size() - 20); }
    testing_support::LogLines log;
    pz::SelfAdPicture::Load(image->Weak<engine::Image>(), "view", file.string());
    Settle();
    EXPECT_FALSE(image->node().activeSelf());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "SelfAd picture load error: file:///" + file.string()));
}

// Of two loads under one name, the later one is shown, whichever finishes first.
TEST_F(SelfAdPictureTest, TheLaterOfTwoLoadsWins) {
    const auto large = data / "large", small = data / "small";
    { std::ofstream(large, std::ios::binary) << promotion_test::PngBytes(900, 900, true); }
    { std::ofstream(small, std::ios::binary) << promotion_test::PngBytes(2, 2); }
    // The 900 by 900 picture has far more to decode than the 2 by 2 one, so it tends to finish
    // last. A width of 2 at the end shows that finishing late does not bring the first load back.
    pz::SelfAdPicture::Load(image->Weak<engine::Image>(), "view", large.string());
    pz::SelfAdPicture::Load(image->Weak<engine::Image>(), "view", small.string());
    Settle();
    const auto* entry = app->Service<engine::RuntimeSprites>().Find("view");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->surface->w, 2);
}

}  // namespace
