// Card sprites by atlas and name, each atlas read once and cached; missing sprites and texts logged.
#include <gtest/gtest.h>

#include "data/PlayerWorld.h"
#include "engine/App.h"
#include "screens/ResManager.h"

using data_test::LogLines;
using screens::ResManager;

TEST(ResManager, AtlasesAreReadOnceAndMissingNamesAnswerNoneWithTheWarning) {
    engine::App app;
    LogLines log;
    // The cache lookup does not load an atlas by itself. LoadCardSprite below fills the cache,
    // after which the same lookup must return the very same sprite pointer.
    EXPECT_EQ(ResManager::FindSpriteFormCache(ResManager::CARD_ATLAS, "card_face"), nullptr)
        << "not read yet";
    const auto* face = ResManager::LoadCardSprite("card_face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(ResManager::FindSpriteFormCache(ResManager::CARD_ATLAS, "card_face"), face)
        << "the cached atlas";
    EXPECT_EQ(ResManager::atlasDict().size(), 1u);

    // The atlas is cached by now, so it is only the name that is missing: the answer is null, with
    // one warning naming the sprite.
    EXPECT_EQ(ResManager::LoadCardSprite("card_num_s1_14"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "图片名:card_num_s1_14; 在图集中找不到"), 1);
    // The failed atlas still gets an entry, which takes the count from 1 to 2.
    EXPECT_EQ(ResManager::LoadAtlasSprite("Textures/NoSuchAtlas", "card_face"), nullptr);
    EXPECT_EQ(ResManager::atlasDict().size(), 2u) << "a missing atlas is remembered as empty";

    EXPECT_TRUE(ResManager::ReadTextFile("Level/level1").has_value());
    EXPECT_FALSE(ResManager::ReadTextFile("Level/none").has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ReadTextFile not find Level/none"), 1);
}
