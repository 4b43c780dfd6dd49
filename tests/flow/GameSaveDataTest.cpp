/*
 * Checks how a game in progress is written to the preferences store and read back. The tests save
 * SampleGame, in some cases with a list cleared or a stored value damaged, and look at the stored
 * text or at what Load returns. Where the data has to outlive the app, Restart opens a new one on
 * the same folder. The three card lists are required for writing and for reading, while the undo
 * history may be empty or unreadable.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/PrefsStore.h"
#include "flow/GameSaveData.h"
#include "store/PrefsKey.h"
#include "support/TempDir.h"

namespace flow {
namespace {

using data::PrefsKey;

// Holds an empty stack and empty record lists next to filled ones, and a time of day, 23:59, which
// the stored date drops.
GameSaveData SampleGame() {
    GameSaveData game;
    game.isWin = false;
    game.score = 125;
    game.step = 17;
    game.time = "3601";
    game.levelCode = 709394;
    game.date = {2027, 3, 9, 23, 59, 0};
    game.type = GameType::Daily;
    game.stacks = {{0, 14}, {27}, {}};
    game.cardState = {0, 1, 2, 1};
    game.randomCards = {3, 2, 1, 0};
    game.records = {{{5}, {11}, {0}, {}}, {{7, 8}, {2, 2}, {0, 0}, {6}}};
    return game;
}

class GameSaveDataTest : public ::testing::Test {
  protected:
    static engine::AppOptions Options(const testing_support::TempDir& dir) {
        engine::AppOptions options;
        options.dataDir = dir.path();
        return options;
    }
    // The reference dies with the app, so it has to be fetched anew after Restart.
    engine::PrefsStore& prefs() { return app->prefs(); }
    // A new app on the same data folder, as at the next start.
    void Restart() {
        // The old app is closed first; assigning over it directly would build the new one while
        // the old one still existed on the same folder.
        app.reset();
        app = std::make_unique<engine::App>(Options(dir));
    }

    testing_support::TempDir dir;
    // Declared after `dir` because its initializer reads it. Destruction runs the other way round,
    // so the app closes before the folder object goes.
    std::unique_ptr<engine::App> app = std::make_unique<engine::App>(Options(dir));
};

TEST_F(GameSaveDataTest, StoredFormsAreCompactJsonTheUsDateAndDecimalTime) {
    SampleGame().Save();
    Restart();
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_Stacks), "[[0,14],[27],[]]");
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_CardState), "[0,1,2,1]");
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_RandomCards), "[3,2,1,0]");
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_Records).find(' '), std::string::npos);
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_Date), "03/09/2027");
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_Time), "3601");
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(prefs().GetInt(PrefsKey::GameData_Win, -1), 0);
    EXPECT_EQ(prefs().GetInt(PrefsKey::GameData_Score), 125);
    EXPECT_EQ(prefs().GetInt(PrefsKey::GameData_Step), 17);
    EXPECT_EQ(prefs().GetInt(PrefsKey::GameData_Type), 1);
    EXPECT_EQ(prefs().GetInt(PrefsKey::GameData_LevelCode), 709394);
}

TEST_F(GameSaveDataTest, RoundTripsThroughANewAppKeepingTheDateWithoutTheTimeOfDay) {
    SampleGame().Save();
    Restart();
    const auto loaded = GameSaveData::Load();
    ASSERT_TRUE(loaded);
    const GameSaveData expected = SampleGame();
    EXPECT_EQ(loaded->stacks, expected.stacks);
    EXPECT_EQ(loaded->cardState, expected.cardState);
    EXPECT_EQ(loaded->randomCards, expected.randomCards);
    EXPECT_EQ(loaded->records, expected.records);
    EXPECT_EQ(loaded->score, 125);
    EXPECT_EQ(loaded->step, 17);
    EXPECT_EQ(loaded->time, "3601");
    EXPECT_EQ(loaded->levelCode, 709394);
    EXPECT_EQ(loaded->type, GameType::Daily);
    EXPECT_EQ(loaded->date, (engine::DateTime{2027, 3, 9, 0, 0, 0}));
}

TEST_F(GameSaveDataTest, AnEmptyUndoHistoryIsStoredAsAnEmptyList) {
    GameSaveData game = SampleGame();
    game.records.clear();
    game.Save();
    EXPECT_EQ(prefs().GetString(PrefsKey::GameData_Records), "[]");
    const auto loaded = GameSaveData::Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->records.empty());
}

TEST_F(GameSaveDataTest, AnIncompleteGameIsNotWrittenAndTheLastSaveStays) {
    SampleGame().Save();
    // The plus sign turns each lambda into a plain function pointer, which gives the braced list
    // one common element type.
    for (auto clear :
         {+[](GameSaveData& g) { g.stacks.clear(); }, +[](GameSaveData& g) { g.cardState.clear(); },
          +[](GameSaveData& g) { g.randomCards.clear(); }}) {
        GameSaveData broken = SampleGame();
        // If a refused save still wrote its plain values, the stored score would be 999 in place
        // of 125.
        broken.score = 999;
        clear(broken);
        broken.Save();
    }
    Restart();
    EXPECT_EQ(prefs().GetInt(PrefsKey::GameData_Score), 125);
    EXPECT_EQ(GameSaveData::Load()->stacks, SampleGame().stacks);
}

TEST_F(GameSaveDataTest, ASaveMissingACardListIsNotRead) {
    for (const char* key :
         {PrefsKey::GameData_Stacks, PrefsKey::GameData_CardState, PrefsKey::GameData_RandomCards}) {
        SampleGame().Save();
        prefs().DeleteKey(key);
        EXPECT_FALSE(GameSaveData::Load()) << key;
        // Puts the deleted key back, so the next refusal comes from the replaced text alone.
        SampleGame().Save();
        prefs().SetString(key, "");
        EXPECT_FALSE(GameSaveData::Load()) << key;
    }
}

TEST_F(GameSaveDataTest, MalformedListsRefuseTheWholeSave) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Each text breaks one expectation: "[0,14]" is flat where a list of lists belongs, 1.5 is no
    // whole number, and 99999999999 lies beyond 2147483647, the limit of a 32-bit int.
    const Case cases[] = {
        {PrefsKey::GameData_Stacks, "[[0,14],[27]"},  // cut short
        {PrefsKey::GameData_Stacks, "[0,14]"},           {PrefsKey::GameData_Stacks, "[[0,\"a\"]]"},
        {PrefsKey::GameData_CardState, "{\"a\":1}"},     {PrefsKey::GameData_CardState, "[1.5]"},
        {PrefsKey::GameData_CardState, "[99999999999]"}, {PrefsKey::GameData_RandomCards, "[null]"},
    };
    for (const Case& c : cases) {
        SampleGame().Save();
        prefs().SetString(c.key, c.text);
        EXPECT_FALSE(GameSaveData::Load()) << c.key << " = " << c.text;
    }
    // The undo history alone is not the game: without it the table still loads.
    for (const char* records : {"[1,2]", "not json"}) {
        SampleGame().Save();
        // The first text is valid JSON of the wrong shape, the second is no JSON at all; both must
        // end as an empty history.
        prefs().SetString(PrefsKey::GameData_Records, records);
        const auto loaded = GameSaveData::Load();
        ASSERT_TRUE(loaded) << records;
        EXPECT_EQ(loaded->stacks, SampleGame().stacks) << records;
        EXPECT_TRUE(loaded->records.empty()) << records;
    }
}

TEST(GameSaveDataDateTest, ParsesOnlyTheUsForm) {
    EXPECT_EQ(GameSaveData::ParseDate("12/31/2028"), (engine::DateTime{2028, 12, 31}));
    EXPECT_EQ(GameSaveData::ParseDate("02/29/2028"), (engine::DateTime{2028, 2, 29}));
    // 2027 has no 29 February, months 13 and 00 do not exist, and "1/2/2027" lacks the two-digit
    // month and day.
    for (const char* bad :
         {"02/29/2027", "13/01/2027", "2027-01-01", "1/2/2027", "00/10/2027", "ab/cd/efgh", ""})
        EXPECT_FALSE(GameSaveData::ParseDate(bad)) << bad;
}

}  // namespace
}  // namespace flow
