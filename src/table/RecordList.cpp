/*
 * Runs the undo history as a stack: new records go on the back, and undo, merging and flips touch
 * the back record alone. Undo turns that record's revealed cards back, then alternates
 * HasMoreToUndo and UndoMore until no cards remain in it. Saving and loading walk the records
 * front to back, so the order survives a round trip.
 */
#include "table/RecordList.h"

#include "table/Card.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

RecordList::RecordList(TableContext& context) : context_(context) {}

RecordList::~RecordList() = default;

void RecordList::Add(const std::vector<Card*>& cards) {
    records.emplace_back(context_, cards);
}

void RecordList::Add(const std::vector<Card*>& cards, Stack& origin) {
    records.emplace_back(context_, cards, origin);
}

void RecordList::Add(const std::vector<Card*>& cards, const std::vector<Stack*>& origins) {
    records.emplace_back(context_, cards, origins);
}

void RecordList::AddToLastEntry(const std::vector<Card*>& cards, const std::vector<Stack*>& origins) {
    if (!records.empty()) {
        records.back().AddInFront(cards, origins);
        return;
    }
    // An empty record would make the next undo press succeed, and cost, for nothing.
    if (cards.empty()) return;
    records.emplace_back(context_, cards, origins);
}

void RecordList::AddToLastEntry(Card& card, Stack& origin) {
    AddToLastEntry(std::vector<Card*>{&card}, std::vector<Stack*>{&origin});
}

void RecordList::AddFlip(Card& card) {
    if (!records.empty()) records.back().AddFlip(card);
}

bool RecordList::Undo() {
    if (records.empty()) return false;
    // A record with two groups sends UndoStep three times: after the flips and after each group.
    records.back().Undo();
    // Newest group first; the record goes once its last group is back.
    context_.events().UndoStep();
    while (HasMoreToUndo()) {
        UndoMore();
        context_.events().UndoStep();
    }
    return true;
}

void RecordList::UndoMore() {
    if (!records.empty()) records.back().UndoMore();
}

// Not a plain query: it removes the back record once that record has no cards left. A further call
// then judges the record before it, so the loop in Undo has to stop at the first false.
bool RecordList::HasMoreToUndo() {
    if (records.empty()) return false;
    if (records.back().HasMoreToDo()) return true;
    records.pop_back();
    return false;
}

void RecordList::DeleteLast() {
    if (!records.empty()) records.pop_back();
}

std::vector<RecordSaveData> RecordList::GetSaveData() const {
    std::vector<RecordSaveData> list;
    list.reserve(records.size());
    for (const Record& record : records) list.push_back(record.GetSaveData());
    return list;
}

void RecordList::Load(const std::vector<RecordSaveData>& list) {
    Reset();
    for (const RecordSaveData& data : list) records.emplace_back(context_, data);
}

}  // namespace table
