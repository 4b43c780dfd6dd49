#include "table/RecordList.h"

#include "messages/EventManager.h"
#include "messages/MsgType.h"
#include "table/Card.h"
#include "table/Stack.h"

namespace table {

RecordList::RecordList() {
    if (auto* events = flow::EventManager::Instance())
        listenerId_ = events->AddListener(flow::MsgType::Game_Undo, [this](const flow::Message& message) {
            HandleEventAfterUndo(message);
        });
}

RecordList::~RecordList() {
    // The bus outlives the table: a handler left behind would reach a destroyed history.
    if (auto* events = flow::EventManager::Instance())
        events->RemoveListener(flow::MsgType::Game_Undo, listenerId_);
}

void RecordList::PostUndo() {
    if (auto* events = flow::EventManager::Instance()) events->PostMessage(flow::MsgType::Game_Undo);
}

void RecordList::Add(const std::vector<Card*>& cards) {
    records.emplace_back(cards);
}

void RecordList::Add(const std::vector<Card*>& cards, Stack& origin) {
    records.emplace_back(cards, origin);
}

void RecordList::Add(const std::vector<Card*>& cards, const std::vector<Stack*>& origins) {
    records.emplace_back(cards, origins);
}

void RecordList::AddToLastEntry(const std::vector<Card*>& cards, const std::vector<Stack*>& origins) {
    if (!records.empty()) {
        records.back().AddInFront(cards, origins);
        return;
    }
    // An empty record would make the next undo press succeed, and cost, for nothing.
    if (cards.empty()) return;
    records.emplace_back(cards, origins);
}

void RecordList::AddToLastEntry(Card& card, Stack& origin) {
    AddToLastEntry(std::vector<Card*>{&card}, std::vector<Stack*>{&origin});
}

void RecordList::AddFlip(Card& card) {
    if (!records.empty()) records.back().AddFlip(card);
}

bool RecordList::Undo() {
    if (records.empty()) return false;
    records.back().Undo();
    return true;
}

void RecordList::UndoMore() {
    if (!records.empty()) records.back().UndoMore();
}

bool RecordList::HasMoreToUndo() {
    if (records.empty()) return false;
    if (records.back().HasMoreToDo()) return true;
    records.pop_back();
    return false;
}

void RecordList::HandleEventAfterUndo(const flow::Message& /*message*/) {
    if (!HasMoreToUndo()) return;
    UndoMore();
    PostUndo();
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
    for (const RecordSaveData& data : list) records.emplace_back(data);
}

}  // namespace table
