#pragma once
// Score, moves and play time of the current game. Points come from the rules engine's points table;
// undo and its costs never take the score below 0, a plain move may.

#include <cstdint>
#include <string>
#include <vector>

namespace table {

class Card;
class Stack;
class TableContext;

class GameScore {
  public:
    explicit GameScore(TableContext& context) : context_(context) {}

    // The clock never counts past what the time texts and the statistics can hold.
    static constexpr std::int64_t kMaxTime = 2147483647;

    int score = 0;
    int step = 0;
    std::int64_t time = 0;  // seconds of play

    // A restored game's counts, clamped to what play can reach: moves and time are never negative.
    void Init(int newScore, int newStep, std::int64_t newTime);
    void Reset() { Init(0, 0, 0); }
    [[nodiscard]] int GetScore() const { return score; }
    [[nodiscard]] int GetStep() const { return step; }
    [[nodiscard]] std::int64_t GetTime() const { return time; }
    // Counts saturate at their limits instead of wrapping.
    void AddStep();
    void AddTime(int value);

    // Scores a move before the cards leave their piles.
    void Move(const std::vector<Card*>& cards, const std::vector<Stack*>& stacks);
    void Move(Card& card, Stack& stack);
    // Takes back what the undone move earned; `stacks` are the piles the cards return to.
    void Undo(const std::vector<Card*>& cards, const std::vector<Stack*>& stacks);
    void Undo(Card& card, Stack& stack);
    // The charge of one undo press: the rules engine's undo cost and one more move.
    void Undo();
    void ReduceScore(int value);

    [[nodiscard]] int GetStepExtraScore() const;
    void AddExtraScore();

    [[nodiscard]] std::string TimeString() const;
    // "00:00", "mm:ss" below an hour, "hh:mm:ss" from an hour on.
    [[nodiscard]] static std::string FormatClock(int seconds);

  private:
    [[nodiscard]] int Points(const std::vector<Card*>& cards, const std::vector<int>& origins,
                             const std::vector<int>& destinations, bool isUndoMovement) const;
    [[nodiscard]] static int LessButNotBelowZero(int value, int amount);

    TableContext& context_;
};

}  // namespace table
