/*
 * Keeps the score, step count and play time, and asks the current game what each move is worth.
 * Move and Undo turn cards and piles into lists of pile ids and pass them to Points, which calls
 * the rules engine. Results are added with saturation, or subtracted with a floor of zero. Both
 * read the cards' present piles, so they have to run before the cards are moved.
 */
#include "table/GameScore.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/Log.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

namespace {

// The bonus falls by 10 a step and runs out at 200 steps, because 2000 - 10 * 200 is 0; the three
// values have to be changed together.
constexpr int BONUS_BASE = 2000;
constexpr int BONUS_PER_STEP = 10;
constexpr int BONUS_STEP_LIMIT = 200;

// A null card yields -1, which keeps the ids lined up with the cards.
std::vector<int> CurrentPileIds(const std::vector<Card*>& cards) {
    std::vector<int> ids;
    ids.reserve(cards.size());
    for (const Card* card : cards) ids.push_back(card ? card->GetStackId() : -1);
    return ids;
}

std::vector<int> PileIds(const std::vector<Stack*>& stacks) {
    std::vector<int> ids;
    ids.reserve(stacks.size());
    for (const Stack* stack : stacks) ids.push_back(stack ? stack->id : -1);
    return ids;
}

// a + b, held within int: a stored score at its limit must not wrap round on the next move.
int SaturatedAdd(int a, std::int64_t b) {
    // The sum is formed in 64 bits, where two int-sized values cannot overflow, and only then cut
    // back to int.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(a) + b, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

// The score is taken as it is, since a plain move may have left it negative.
void GameScore::Init(int newScore, int newStep, std::int64_t newTime) {
    score = newScore;
    step = std::max(0, newStep);
    time = std::clamp<std::int64_t>(newTime, 0, kMaxTime);
}

void GameScore::AddStep() {
    step = SaturatedAdd(step, 1);
}

void GameScore::AddTime(int value) {
    time = std::clamp<std::int64_t>(time + value, 0, kMaxTime);
}

// Where the cards lie now is the origin here; in Undo the same ids are the destination.
void GameScore::Move(const std::vector<Card*>& cards, const std::vector<Stack*>& stacks) {
    score = SaturatedAdd(score, Points(cards, CurrentPileIds(cards), PileIds(stacks), false));
}

void GameScore::Move(Card& card, Stack& stack) {
    Move(std::vector<Card*>{&card}, std::vector<Stack*>{&stack});
}

void GameScore::Undo(const std::vector<Card*>& cards, const std::vector<Stack*>& stacks) {
    // The move being undone went from `stacks` to where the cards lie now.
    const int points = Points(cards, PileIds(stacks), CurrentPileIds(cards), true);
    engine::Log::Debug(fmt::format("points : {}", points));
    score = LessButNotBelowZero(score, points);
}

void GameScore::Undo(Card& card, Stack& stack) {
    Undo(std::vector<Card*>{&card}, std::vector<Stack*>{&stack});
}

void GameScore::Undo() {
    CardGame* game = context_.currentGame;
    score = LessButNotBelowZero(score, game ? game->UndoCostScore() : 0);
    AddStep();
}

void GameScore::ReduceScore(int value) {
    score = LessButNotBelowZero(score, value);
}

// 30 steps give 2000 - 300 = 1700, 199 steps give 10, and from 200 on the bonus is 0.
int GameScore::GetStepExtraScore() const {
    return step < BONUS_STEP_LIMIT ? BONUS_BASE - BONUS_PER_STEP * step : 0;
}

void GameScore::AddExtraScore() {
    const int bonus = GetStepExtraScore();
    score = SaturatedAdd(score, bonus);
    engine::Log::Debug(fmt::format("AddExtraScore : {}", bonus));
}

std::string GameScore::TimeString() const {
    // For a time between 0 and kMaxTime the mask and casts change nothing.
    return FormatClock(static_cast<int>(static_cast<std::uint32_t>(time & 0xFFFFFFFF)));
}

// 3725 seconds is 1 hour, 2 minutes and 5 seconds, so the text is "01:02:05"; 125 seconds gives
// "02:05".
std::string GameScore::FormatClock(int seconds) {
    if (seconds == 0) return "00:00";
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    if (hours == 0) return fmt::format("{:02d}:{:02d}", minutes, rest);
    return fmt::format("{:02d}:{:02d}:{:02d}", hours, minutes, rest);
}

int GameScore::Points(const std::vector<Card*>& cards, const std::vector<int>& origins,
                      const std::vector<int>& destinations, bool isUndoMovement) const {
    CardGame* game = context_.currentGame;
    // With no game or an empty list nothing is scored, so the hook is never handed empty lists.
    if (!game || cards.empty() || origins.empty() || destinations.empty()) return 0;
    return game->AddPointsToScore(cards, origins, destinations, isUndoMovement);
}

// A negative amount raises the value: undoing a move worth -200 at a score of 100 gives 300. An
// amount equal to or above the value gives 0, so 100 less 300 is 0.
int GameScore::LessButNotBelowZero(int value, int amount) {
    return amount < value ? SaturatedAdd(value, -std::int64_t(amount)) : 0;
}

}  // namespace table
