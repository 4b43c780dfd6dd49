#pragma once
// The undo history of the current game: one record per player action, oldest first. A record holds
// groups of moves, undone newest group first, and the cards the action revealed, turned back first.
// One undo press takes back the whole last record, one group after the other, and tells the table's
// events of each step; the chain ends before Undo returns.

#include <string>
#include <vector>

#include "table/RecordSaveData.h"

namespace table {

class Card;
class Stack;
class TableContext;

class RecordList {
  public:
    class Record {
      public:
        Record(TableContext& table, const std::vector<Card*>& cards);
        Record(TableContext& table, const std::vector<Card*>& cards, Stack& origin);
        Record(TableContext& table, const std::vector<Card*>& cards, const std::vector<Stack*>& origins);
        // Ids and indices are looked up on the table; entries naming no card or pile are dropped.
        Record(TableContext& table, const RecordSaveData& data);

        std::vector<Card*> cardList;
        std::vector<Stack*> originsStackList;
        std::vector<int> moveOrder;  // group of each entry; 0 is the newest
        std::vector<Card*> flipCards;

        [[nodiscard]] const std::vector<Card*>& GetCards() const { return cardList; }
        [[nodiscard]] const std::vector<Stack*>& GetStacks() const { return originsStackList; }
        void AddFlip(Card& card) { flipCards.push_back(&card); }
        // The given entries become group 0; the older groups move up by one.
        void AddInFront(const std::vector<Card*>& cards, const std::vector<Stack*>& stacks);
        // Turns the revealed cards back; the groups follow with UndoMore.
        void Undo();
        // Moves the newest group back to its piles.
        void UndoMore();
        [[nodiscard]] bool HasMoreToDo() const { return !cardList.empty(); }
        [[nodiscard]] RecordSaveData GetSaveData() const;

      private:
        void Append(Card* card, Stack* origin, int group);
        [[nodiscard]] bool TouchesDiscardPile() const;

        TableContext* table_;
    };

    explicit RecordList(TableContext& context);
    ~RecordList();
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    std::vector<Record> records;

    void Reset() { records.clear(); }
    void Add(const std::vector<Card*>& cards);
    void Add(const std::vector<Card*>& cards, Stack& origin);
    void Add(const std::vector<Card*>& cards, const std::vector<Stack*>& origins);
    void AddToLastEntry(const std::vector<Card*>& cards, const std::vector<Stack*>& origins);
    void AddToLastEntry(Card& card, Stack& origin);
    void AddFlip(Card& card);
    bool Undo();
    void UndoMore();
    bool HasMoreToUndo();
    void DeleteLast();
    [[nodiscard]] bool IsEmpty() const { return records.empty(); }
    [[nodiscard]] std::vector<RecordSaveData> GetSaveData() const;
    void Load(const std::vector<RecordSaveData>& list);

  private:
    TableContext& context_;
};

}  // namespace table
