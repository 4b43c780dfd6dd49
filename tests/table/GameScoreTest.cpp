/*
 * Checks how the fixture's score object counts points, steps and seconds. A test sets a known
 * state with Reset or with Init, which takes score, steps and time in that order, then makes its
 * calls and reads the totals. What a move earns depends on the piles it joins, so cards are first
 * laid on the pile they leave or, for an undo, on the pile they reached. Moves may take the score
 * below zero; undo and recycle costs stop there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "table/GameScore.h"
#include "table/TableFixture.h"

namespace table::testing {
namespace {

class GameScoreTest : public TableFixture {
  protected:
    // A card lying on `pile`, to be scored as moving elsewhere.
    Card& CardOn(int pileIndex, int id = Id(CardSuit::SUIT_HEART, 5)) {
        Lay(pileIndex, {id});
        return card(id);
    }

    GameScore& score = *context.gameScore;
};

struct PointsCase {
    int origin;
    int destination;
    int points;
};

// Piles 0 to 6 are columns, 7 to 10 foundations, 11 to 13 the waste and 14 the stock. Leaving a
// foundation for another kind of pile costs 200, and a move that ends where it began is worth 500.
TEST_F(GameScoreTest, MoveScoresByOriginAndDestinationPile) {
    const PointsCase cases[] = {
        {11, 0, 100},   {12, 6, 100}, {13, 8, 200}, {11, 11, 500}, {11, 12, 0},  {12, 14, 0},
        {0, 7, 100},    {6, 10, 100}, {3, 11, 0},   {3, 14, 0},    {7, 2, -200}, {9, 13, -200},
        {10, 14, -200}, {2, 2, 500},  {2, 5, 0},    {7, 8, 0},     {14, 11, 0},  {14, 14, 500},
    };
    for (const auto& c : cases) {
        score.Reset();
        score.Move(CardOn(c.origin), pile(c.destination));
        EXPECT_EQ(score.GetScore(), c.points) << c.origin << " -> " << c.destination;
    }
}

TEST_F(GameScoreTest, OnlyTheFirstCardOfAMoveCounts) {
    Lay(11, {Id(CardSuit::SUIT_CLUB, 4)});
    Lay(7, {Id(CardSuit::SUIT_SPADE, 1)});
    // The second card alone would cost 200 for leaving foundation 7, so a sum over both would give
    // -100.
    score.Move({&card(CardSuit::SUIT_CLUB, 4), &card(CardSuit::SUIT_SPADE, 1)}, {&pile(0), &pile(0)});
    EXPECT_EQ(score.GetScore(), 100);
}

TEST_F(GameScoreTest, AMoveMayTakeTheScoreBelowZero) {
    score.Init(50, 0, 0);
    score.Move(CardOn(8), pile(3));
    EXPECT_EQ(score.GetScore(), -150);
}

struct UndoCase {
    int start;
    int movedFrom;  // where the undone move started; the card lies on movedTo now
    int movedTo;
    int expected;
};

// The points are worked out again for movedFrom to movedTo and taken off: -150 minus -200 gives
// 50.
TEST_F(GameScoreTest, UndoTakesBackThePointsOfTheUndoneMoveButNotBelowZero) {
    const UndoCase cases[] = {
        {300, 11, 8, 100},  // waste to foundation: 200 back
        {50, 2, 7, 0},      // 100 back from 50 stops at 0
        {100, 2, 7, 0},     // exactly used up
        {-150, 8, 3, 50},   // foundation to column gave -200
        {40, 5, 1, 40},     // column to column is worth nothing
    };
    for (const auto& c : cases) {
        // The 7 steps must still be there afterwards: undoing a single card leaves the count
        // alone, and the Undo without arguments counts the step.
        score.Init(c.start, 7, 0);
        score.Undo(CardOn(c.movedTo), pile(c.movedFrom));
        EXPECT_EQ(score.GetScore(), c.expected) << c.movedFrom << " -> " << c.movedTo;
        EXPECT_EQ(score.GetStep(), 7);
    }
}

TEST_F(GameScoreTest, UndoPressCostsFivePointsNeverBelowZeroAndCountsAMove) {
    const int cases[][2] = {{3, 0}, {5, 0}, {6, 1}, {120, 115}, {0, 0}};
    for (const auto& c : cases) {
        score.Init(c[0], 10, 0);
        score.Undo();
        EXPECT_EQ(score.GetScore(), c[1]) << c[0];
        EXPECT_EQ(score.GetStep(), 11);
    }
}

TEST_F(GameScoreTest, RecycleCostStopsAtZero) {
    score.Init(2, 0, 0);
    score.ReduceScore(3);
    EXPECT_EQ(score.GetScore(), 0);
    score.Init(10, 0, 0);
    score.ReduceScore(3);
    EXPECT_EQ(score.GetScore(), 7);
}

// Each move takes 10 off a bonus of 2000, so 150 moves leave 500 and 200 leave nothing; 431 would
// give -2310 and is held at 0.
TEST_F(GameScoreTest, EndBonusShrinksWithTheMoves) {
    const int cases[][2] = {{0, 2000}, {150, 500}, {199, 10}, {200, 0}, {431, 0}};
    for (const auto& c : cases) {
        score.Init(1000, c[0], 0);
        EXPECT_EQ(score.GetStepExtraScore(), c[1]) << c[0];
        score.AddExtraScore();
        EXPECT_EQ(score.GetScore(), 1000 + c[1]) << c[0];
    }
}

TEST_F(GameScoreTest, CountsAtTheirLimitsSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    score.Init(kMax, kMax, GameScore::kMaxTime);
    score.Move(CardOn(11), pile(0));  // +100
    score.AddStep();
    score.AddTime(1);
    EXPECT_EQ(score.GetScore(), kMax);
    EXPECT_EQ(score.GetStep(), kMax);
    EXPECT_EQ(score.GetTime(), GameScore::kMaxTime);
    score.Undo();  // a move counted, five points taken
    EXPECT_EQ(score.GetStep(), kMax);
    EXPECT_EQ(score.GetScore(), kMax - 5);

    score.Init(std::numeric_limits<int>::min(), 0, 0);
    score.Move(CardOn(7), pile(2));  // -200
    EXPECT_EQ(score.GetScore(), std::numeric_limits<int>::min());

    // A restored game with counts no play can reach.
    score.Init(10, -3, -50);
    EXPECT_EQ(score.GetStep(), 0);
    EXPECT_EQ(score.GetTime(), 0);
    // The low 32 bits of 2^40 are all zero, so a time cut to 32 bits before the limit is applied
    // would come out as 0.
    score.Init(10, 0, std::int64_t(1) << 40);
    EXPECT_EQ(score.GetTime(), GameScore::kMaxTime);
    EXPECT_NE(score.TimeString().find(':'), std::string::npos);
    EXPECT_EQ(score.TimeString().find('-'), std::string::npos);
}

TEST_F(GameScoreTest, ClockText) {
    // Hours appear from 3600 seconds on and may grow past two digits; 3725 is 1 hour, 2 minutes
    // and 5 seconds. The last row's text shows just the low 32 bits, 61.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "00:00"},       {1, "00:01"},          {59, "00:59"},
        {61, "01:01"},      {3599, "59:59"},       {3600, "01:00:00"},
        {3725, "01:02:05"}, {360000, "100:00:00"}, {(std::int64_t{1} << 32) + 61, "01:01"},
    };
    for (const auto& [seconds, text] : cases) {
        score.time = seconds;  // set as it stands: a restored game's time is clamped on the way in
        EXPECT_EQ(score.TimeString(), text) << seconds;
    }
}

}  // namespace
}  // namespace table::testing
