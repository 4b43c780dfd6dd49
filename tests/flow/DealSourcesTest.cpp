/*
 * Checks how a deal's text becomes card ids and how a deal is picked from the SQLite tables. The
 * picking tests point DatabaseReader at a file, let the LevelManager singleton read the active
 * codes of a draw count into its cache, and compare what Next, Daily and GetLevel answer with that
 * cache. State is shared between calls: PlayTime steers Next, and easyPlayDict remembers which
 * early deals were handed out. So Create has to come before Init, and Init before a deal is asked
 * for.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "flow/DatabaseReader.h"
#include "flow/DealDatabase.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/PlayerManager.h"
#include "platform/core/LogLines.h"
#include "support/TempDir.h"

namespace flow {
namespace {

using testing::ActiveDeals;
using testing::DealRow;
using testing::WriteDealTable;

TEST(LevelTest, CardIdsAreTheCommaSeparatedDecimalsInOrder) {
    struct Case {
        std::string cards;
        // No value means the whole text is refused; a partial list is never an expected answer.
        std::optional<std::vector<int>> ids;
    };
    const Case cases[] = {
        {"0,1,2", std::vector<int>{0, 1, 2}},
        {"51,0,13", std::vector<int>{51, 0, 13}},
        {"", std::nullopt},
        {"1,,2", std::nullopt},  // a damaged row is not a shorter deal
        {"1,x,2", std::nullopt},
        {"1,2,", std::nullopt},
    };
    for (const Case& c : cases) {
        Level level;
        level.Cards = c.cards;
        EXPECT_EQ(level.GetCardIds(), c.ids) << c.cards;
    }
}

TEST(LevelTest, TextForm) {
    Level level;
    level.Code = 7;
    level.Step = 3;
    level.Active = 1;
    level.Cards = "0,1";
    EXPECT_EQ(level.ToString(), "Code:7 Step:3, Active:1, Card:0,1");
}

class LevelManagerTest : public ::testing::Test {
  protected:
    // Static, because it runs in the initializer of `app`, before the fixture is fully built. The
    // fixed seed keeps the random picks repeatable.
    static engine::AppOptions Options(const testing_support::TempDir& dir) {
        engine::AppOptions options;
        options.dataDir = dir.path();
        options.seed = 7;
        return options;
    }

    // Opens the database at `file` the way the loading screen does and reads the code lists.
    LevelManager& Start(const std::filesystem::path& file, int playTime = 10) {
        // The reader must exist before Init queries it. PlayTime decides where Next looks: the
        // tests use 0 and 1 for the easy deals at the head of the list, 3 and 10 for the whole
        // list.
        DatabaseReader::Create(app, file);
        PlayerManager::Instance()->PlayTime = playTime;
        LevelManager& manager = *LevelManager::Instance();
        manager.Init();
        return manager;
    }

    std::filesystem::path database() const { return dir / "Level.db"; }

    // Declared before `app`, so the directory exists when Options reads its path and outlives the
    // app that keeps files in it.
    testing_support::TempDir dir;
    engine::App app{Options(dir)};
};

TEST_F(LevelManagerTest, CachesOnlyActiveCodesInIdOrder) {
    // The rows go in out of order and ids 2 and 4 are inactive, which leaves ids 1, 3, 5 and so
    // codes 10, 30, 50.
    WriteDealTable(database(), 1,
                   {{3, 30, "3"}, {1, 10, "1"}, {2, 20, "2", 0}, {5, 50, "5"}, {4, 40, "4", 0}});
    WriteDealTable(database(), 3, {{1, 7, "7"}});
    LevelManager& manager = Start(database());
    EXPECT_EQ(manager.cache[1], (std::vector<int>{10, 30, 50}));
    EXPECT_EQ(manager.cache[3], (std::vector<int>{7}));
}

TEST_F(LevelManagerTest, GetLevelReadsTheRowOfTheCode) {
    // Codes differ from ids here, so a lookup by id could not pass for one by code: code 6 sits in
    // row 2.
    WriteDealTable(database(), 3, {{1, 5, "0,1,2"}, {2, 6, "3,4,5"}});
    LevelManager& manager = Start(database());
    const auto level = manager.GetLevel(3, 6);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->Id, 2);
    EXPECT_EQ(level->Code, 6);
    EXPECT_EQ(level->Cards, "3,4,5");
    EXPECT_FALSE(manager.GetLevel(3, 99));
    // Only the two draw counts name a table.
    EXPECT_FALSE(manager.GetLevel(2, 6));
    EXPECT_EQ(LevelManager::TableName(1), "Level_1");
    EXPECT_EQ(LevelManager::TableName(3), "Level_3");
    EXPECT_FALSE(LevelManager::TableName(0));
}

TEST_F(LevelManagerTest, DailyIndexIsDayOfYearPlus30WrappedByTheCodeCount) {
    struct Case {
        engine::DateTime date;
        int deals;
        int index;
    };
    // The index counts from zero: 1 January gives 1 + 30 = 31, which in a list of 500 is the 32nd
    // deal, code 1032. With 100 deals, day 70 gives 100 and wraps to 0.
    const Case cases[] = {
        {{2027, 1, 1}, 500, 31},          {{2028, 12, 31}, 500, 396},  // leap year: day 366
        {{2027, 3, 10}, 100, 99},                                      // day 69: no wrap yet
        {{2027, 3, 11}, 100, 0},                                       // day 70
        {{2027, 12, 31}, 100, 395 % 100},
    };
    for (const Case& c : cases) {
        // Each case needs a new file, since WriteDealTable throws when the table already exists.
        testing_support::TempDir caseDir;
        WriteDealTable(caseDir / "Level.db", 1, ActiveDeals(c.deals));
        engine::App caseApp(Options(caseDir));
        DatabaseReader::Create(caseApp, caseDir / "Level.db");
        LevelManager& manager = *LevelManager::Instance();
        manager.Init();
        testing_support::LogLines log;
        const auto level = manager.Daily(1, c.date);
        ASSERT_TRUE(level) << c.date.ToIsoString();
        EXPECT_EQ(level->Code, manager.cache[1].at(static_cast<std::size_t>(c.index)))
            << c.date.ToIsoString();
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "[Level] Daily: index: " + std::to_string(c.index) +
                                                        " , code : " + std::to_string(level->Code) +
                                                        " , difficult : 1"));
    }
}

TEST_F(LevelManagerTest, FirstGamesTakeDistinctEasyDeals) {
    WriteDealTable(database(), 1, ActiveDeals(300));
    LevelManager& manager = Start(database(), /*playTime=*/1);
    const auto& codes = manager.cache[1];
    // The easy deals are the first codes of the list, so the list must hold at least
    // kEasyLevelCount entries; 300 do.
    const std::set<int> easy(codes.begin(), codes.begin() + LevelManager::kEasyLevelCount);
    std::set<int> seen;
    for (int game = 0; game < 20; ++game) {
        const auto level = manager.Next(1);
        ASSERT_TRUE(level);
        EXPECT_TRUE(easy.count(level->Code)) << level->Code;
        EXPECT_TRUE(seen.insert(level->Code).second) << "repeated easy deal " << level->Code;
    }
}

TEST_F(LevelManagerTest, EasyIndicesStartOverOnceAllWereHandedOut) {
    WriteDealTable(database(), 1, ActiveDeals(5));
    LevelManager& manager = Start(database(), 0);
    testing_support::LogLines log;
    // The bound of 100 games turns a record that never fills up into a failure instead of an
    // endless loop.
    for (int game = 0; game < 100 && manager.easyPlayDict[1].size() < 5; ++game) (void)manager.Next(1);
    ASSERT_EQ(manager.easyPlayDict[1].size(), 5u);
    EXPECT_FALSE(log.Has(engine::LogLevel::Info, "clear easy index"));
    (void)manager.Next(1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "clear easy index--------------------->1"));
    // The clearing call also hands out a deal and records it, hence one entry and not none.
    EXPECT_EQ(manager.easyPlayDict[1].size(), 1u);
}

TEST_F(LevelManagerTest, LaterGamesDrawFromTheWholeList) {
    WriteDealTable(database(), 1, ActiveDeals(400));
    LevelManager& manager = Start(database(), 3);
    std::set<int> codes;
    for (int game = 0; game < 60; ++game) codes.insert(manager.Next(1)->Code);
    // A code above 1040 lies past the fortieth deal. Sixty even draws from 400 would all miss that
    // range with a chance of about 0.1 to the 60th power.
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](int code) { return code > 1000 + 40; }));
    // Later games must not touch the record at all; even reading easyPlayDict[1] would add an
    // entry.
    EXPECT_TRUE(manager.easyPlayDict.empty());
}

TEST_F(LevelManagerTest, UnusableDatabasesAnswerNoDeal) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
    };
    const Case cases[] = {
        {"missing", [](const std::filesystem::path&) {}},
        {"not a database",
         [](const std::filesystem::path& file) { std::ofstream(file) << "garbage, not sqlite"; }},
        {"other draw count only",
         [](const std::filesystem::path& file) { WriteDealTable(file, 3, ActiveDeals(3)); }},
        {"no active deal",
         [](const std::filesystem::path& file) {
             WriteDealTable(file, 1, {{1, 1, testing::RotatedDeck(0), 0}});
         }},
    };
    for (const Case& c : cases) {
        testing_support::TempDir caseDir;
        c.write(caseDir / "Level.db");
        engine::App caseApp(Options(caseDir));
        DatabaseReader::Create(caseApp, caseDir / "Level.db");
        PlayerManager::Instance()->PlayTime = 10;
        LevelManager& manager = *LevelManager::Instance();
        manager.Init();
        EXPECT_FALSE(manager.Next(1)) << c.name;
        // The code list is empty here, and Daily wraps its index by the list's length, so it has
        // to answer before dividing by zero.
        EXPECT_FALSE(manager.Daily(1, {2027, 5, 5})) << c.name;
    }
}

TEST_F(LevelManagerTest, ThePackagedDatabaseDealsWholeDecksForBothDrawCounts) {
    const std::filesystem::path packaged =
        std::filesystem::path(SOLITAIRE_ASSETS_DIR) / DatabaseReader::kPackagedFile;
    LevelManager& manager = Start(packaged, /*playTime=*/1);
    for (int draw : {1, 3}) {
        ASSERT_GE(manager.cache[draw].size(), 40u) << draw;
        for (const auto& level : {manager.Next(draw), manager.Daily(draw, {2027, 12, 31})}) {
            ASSERT_TRUE(level) << draw;
            auto ids = level->GetCardIds();
            ASSERT_TRUE(ids) << level->ToString();
            // Sorted, a whole deck reads 0 to 51, so a missing or doubled card shows up as an
            // entry that differs from its position.
            std::sort(ids->begin(), ids->end());
            for (int id = 0; id < 52; ++id)
                EXPECT_EQ(ids->at(static_cast<std::size_t>(id)), id) << level->ToString();
        }
    }
}

TEST_F(LevelManagerTest, TheDatabaseIsOnlyRead) {
    WriteDealTable(database(), 1, ActiveDeals(3));
    DatabaseReader& reader = DatabaseReader::Create(app, database());
    EXPECT_FALSE(reader.Query("DELETE FROM Level_1"));
    // Counting the rows afterwards shows that the refused statement removed nothing.
    EXPECT_EQ(reader.Query("SELECT Code FROM Level_1")->size(), 3u);
}

}  // namespace
}  // namespace flow
