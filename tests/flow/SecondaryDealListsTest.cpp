/*
 * Checks two loaders of deal lists kept in text files: DataLevelCsv, whose lists are ready as soon
 * as the app is built, and GameBoardData, which is read here after a first frame or a call to
 * Load. The fixture writes small files into a temporary assets folder and then starts an app on
 * it, so Write has to come before Start. One test leaves the assets folder unset and runs on the
 * app's default files.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "flow/DataLevelCsv.h"
#include "flow/GameBoardData.h"
#include "support/TempDir.h"

namespace flow {
namespace {

class SecondaryDealListsTest : public ::testing::Test {
  protected:
    void Write(const std::string& relative, const std::string& text) {
        const auto file = assets / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the line ends as given, and the temporary stream closes at the end of
        // the statement, so the file is complete before Start.
        std::ofstream(file, std::ios::binary) << text;
    }
    engine::App& Start() {
        engine::AppOptions options;
        options.assetsDir = assets.path();
        options.seed = 11;
        app = std::make_unique<engine::App>(options);
        return *app;
    }

    testing_support::TempDir assets;
    std::unique_ptr<engine::App> app;
};

TEST_F(SecondaryDealListsTest, GroupsTakeTwoHundredLinesFromTheirRandomFirstLine) {
    std::string level1;
    // Line i reads "i;2i", so a deal's content names its own line number. The blank line after
    // each deal must not count.
    for (int i = 0; i < 5000; ++i) level1 += std::to_string(i) + ";" + std::to_string(i * 2) + "\r\n\r\n";
    Write("Level/level1.txt", level1);
    Write("Level/DailyLevel.txt", "1;2;3\n\n4;5\n");
    Start();
    DataLevelCsv& csv = *DataLevelCsv::Instance();
    ASSERT_GE(csv.level1BeginLine, 0);
    // The highest first line, 4652, still leaves a full group: 4652 + 199 = 4851, below 5000.
    ASSERT_LT(csv.level1BeginLine, 4653);
    ASSERT_EQ(csv.allLevelData1.size(), 200u);
    const int first = csv.level1BeginLine;
    // Entries count from 1 here: with a first line of 100, entry 1 is {100, 200} and entry 200 is
    // {299, 598}.
    EXPECT_EQ(csv.GetLevelData(1, 1), (std::vector<int>{first, first * 2}));
    EXPECT_EQ(csv.GetLevelData(200, 1), (std::vector<int>{first + 199, (first + 199) * 2}));
    EXPECT_TRUE(csv.GetLevelData(201, 1).empty());
    EXPECT_TRUE(csv.GetLevelData(1, 2).empty());  // no level2 file
    // The daily list counts from 0, so index 1 is the second deal.
    EXPECT_EQ(csv.GetDailyLevelData(1), (std::vector<int>{4, 5}));
    EXPECT_TRUE(csv.GetDailyLevelData(2).empty());
    EXPECT_EQ(csv.GetBeginLine(1), first);
    EXPECT_EQ(csv.GetBeginLine(4), 0);
}

TEST_F(SecondaryDealListsTest, StreamingRoundsReadPilesOfSuitRankCards) {
    Write("StreamingAssets/pz", "0-1 3-13  | 2-5\n\n1-7 x 9-2 4-4\n");
    Write("StreamingAssets/ey", "3-1\n");
    Start();
    GameBoardData& board = *GameBoardData::Instance();
    app->StepFrames(1);
    ASSERT_EQ(board.dailyRoundList.size(), 2u);
    ASSERT_EQ(board.roundList.size(), 1u);
    const GameRound& first = board.dailyRoundList[0];
    ASSERT_EQ(first.cardList.size(), 2u);
    ASSERT_EQ(first.cardList[0].size(), 2u);
    // The suit is 3 minus the number in the file: 0 becomes 3, 2 becomes 1 and 3 becomes 0.
    EXPECT_EQ(first.cardList[0][0].suit, 3);
    EXPECT_EQ(first.cardList[0][0].rank, 1);
    EXPECT_EQ(first.cardList[0][1].suit, 0);
    EXPECT_EQ(first.cardList[0][1].rank, 13);
    EXPECT_EQ(first.cardList[1][0].suit, 1);
    // "x" is skipped; suit numbers outside 0..3 map to 0.
    const GameRound& second = board.dailyRoundList[1];
    ASSERT_EQ(second.cardList[0].size(), 3u);
    EXPECT_EQ(second.cardList[0][1].suit, 0);
    EXPECT_EQ(second.cardList[0][2].suit, 0);
    EXPECT_EQ(board.GetDailyRound(3)->cardList[0].size(), 3u);  // wraps: 3 mod 2
    EXPECT_EQ(board.GetSolvableRound()->cardList[0][0].suit, 0);
}

TEST(PackagedDealListsTest, EveryGroupFillsItsWindowWithWholeDeals) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        engine::AppOptions options;
        options.seed = seed;
        engine::App app(options);
        DataLevelCsv& csv = *DataLevelCsv::Instance();
        for (const auto* group : {&csv.allLevelData1, &csv.allLevelData2, &csv.allLevelData3})
            EXPECT_EQ(group->size(), 200u) << seed;
        EXPECT_FALSE(csv.allLevelData4.empty());
        EXPECT_FALSE(csv.allDailyLevelData.empty());
        for (int index = 1; index <= 4; ++index) EXPECT_FALSE(csv.GetLevelData(1, index).empty()) << index;
        GameBoardData& board = *GameBoardData::Instance();
        board.Load();
        EXPECT_FALSE(board.roundList.empty());
        EXPECT_FALSE(board.dailyRoundList.empty());
    }
}

TEST_F(SecondaryDealListsTest, MissingFilesGiveEmptyLists) {
    Start();
    GameBoardData& board = *GameBoardData::Instance();
    app->StepFrames(1);
    EXPECT_FALSE(board.GetSolvableRound());
    // The index wraps by the size of the list, so an empty list has to be caught first: a modulo
    // by zero is undefined.
    EXPECT_FALSE(board.GetDailyRound(0));
    EXPECT_TRUE(DataLevelCsv::Instance()->GetLevelData(1, 4).empty());
}

}  // namespace
}  // namespace flow
