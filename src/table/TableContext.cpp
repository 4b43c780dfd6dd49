/*
 * Holds one table together: it builds and owns the table's objects, carries cards from pile to
 * pile and passes questions about the game on to the TableEvents around it. Owners sit in private
 * unique_ptrs, while the table's objects reach each other through the public raw pointers that
 * Create fills in. Create has to run before CreateCardsAndStacks, which does nothing without a
 * rules engine. A move first updates history and score, then shifts the cards, and ends in
 * OnMoveComplete, at once or when the last animation lands.
 */
#include "table/TableContext.h"

#include <algorithm>
#include <functional>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/HintAuto.h"
#include "table/Klondike.h"
#include "table/MovingCards.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace table {

TableContext::TableContext(TableEvents* events) {
    SetEvents(events);
    ShareData::Layout().live_.push_back(this);
}

// Stays out of the live list. events_ keeps pointing at standalone_, so events() still gives a
// valid object with the default answers.
TableContext::TableContext(Idle) {}

TableContext::~TableContext() {
    // Routines of this table live on a longer-lived host; none may run on into a destroyed table.
    for (const Started& started : routines_)
        if (engine::Component* host = started.host.Get()) host->StopRoutine(started.id);
    // The objects go before the front forgets this table: their destructors may still read it.
    autoComplete_.reset();
    // The order is the reverse of Create, so the rules engine, built first, goes last.
    hintAuto_.reset();
    hint_.reset();
    recordList_.reset();
    gameScore_.reset();
    movingCards_.reset();
    game_.reset();
    if (!engine::App::Current()) return;
    auto& live = ShareData::Layout().live_;
    // A context built with Idle is not in the list; remove then finds nothing and the erase is
    // empty.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TableContext::Create(engine::Node& dragLayer, Hint::Presenter* presenter) {
    // Each public pointer is set as soon as its object exists, so the constructors further down
    // can already reach the earlier ones through this context.
    game_ = std::make_unique<Klondike>(*this);
    currentGame = game_.get();
    movingCards_ = std::make_unique<MovingCards>(*this, dragLayer);
    movingCards = movingCards_.get();
    autoComplete_ = std::make_unique<AutoComplete>(*this);
    autoComplete = autoComplete_.get();
    gameScore_ = std::make_unique<GameScore>(*this);
    gameScore = gameScore_.get();
    recordList_ = std::make_unique<RecordList>(*this);
    recordList = recordList_.get();
    hint_ = std::make_unique<Hint>(*this, presenter);
    hint = hint_.get();
    hintAuto_ = std::make_unique<HintAuto>(*this, presenter);
    hintAuto = hintAuto_.get();
}

void TableContext::CreateCardsAndStacks(engine::Node& parent) {
    if (currentGame) currentGame->InitCardAndStack(parent);
}

// ---- moves

void TableContext::MoveToStack(Card& card, Stack& destination, int option, bool anim, float duration) {
    MoveToStack(std::vector<Card*>{&card}, std::vector<Stack*>{&destination}, option, anim, duration);
}

void TableContext::MoveToStack(const std::vector<Card*>& cardsToMove, Stack& destination, int option,
                               bool anim, float duration) {
    // Repeats the pile once per card: three cards give three equal destinations. An empty list
    // stays empty and ends at the first check below.
    MoveToStack(cardsToMove, std::vector<Stack*>(cardsToMove.size(), &destination), option, anim, duration);
}

void TableContext::MoveToStack(const std::vector<Card*>& cardsToMove, const std::vector<Stack*>& destinations,
                               int option, bool anim, float duration) {
    // An empty move ends here without any completion, so CardMoved is not reported for it.
    if (cardsToMove.empty()) return;
    if (destinations.size() != cardsToMove.size()) {
        engine::Log::Error("MoveToStack: every card needs its destination");
        return;
    }
    // Bookkeeping first: records and points read the piles the cards lie on now.
    switch (option) {
        case 0:
            if (recordList) recordList->Add(cardsToMove);
            if (gameScore) gameScore->Move(cardsToMove, destinations);
            break;
        case ShareData::OPTION_REVERSED_RECORD:
            // Only the record is turned round: cards A, B, C are recorded as C, B, A, while the
            // score still sees A, B, C.
            if (recordList) recordList->Add(std::vector<Card*>(cardsToMove.rbegin(), cardsToMove.rend()));
            if (gameScore) gameScore->Move(cardsToMove, destinations);
            break;
        case ShareData::OPTION_UNDO:
            // Taking a move back adds no record of its own, or the history would grow with each
            // undo.
            if (gameScore) gameScore->Undo(cardsToMove, destinations);
            break;
        case ShareData::OPTION_MAGIC:
            // Scored like an ordinary move, but with no record added.
            if (gameScore) gameScore->Move(cardsToMove, destinations);
            break;
        default:
            break;
    }

    // The completion rides on the last card that actually moves, so it runs even when the list's
    // last card was already in place.
    std::size_t last = cardsToMove.size();
    // If only the third of three cards is already in place, last ends as 1. If none has to move it
    // keeps the value 3, which the check after the loop looks for.
    for (std::size_t i = 0; i < cardsToMove.size(); ++i)
        if (cardsToMove[i]->stack != destinations[i]) last = i;

    for (std::size_t i = 0; i < cardsToMove.size(); ++i) {
        Card& card = *cardsToMove[i];
        Stack& destination = *destinations[i];
        if (card.stack == &destination) continue;
        // card.stack must name the old pile up to this point, because the bookkeeping and the
        // search for last both read it.
        card.RemoveFromCurrentStack();
        if (!anim) {
            destination.AddCard(card);
            continue;
        }
        // The arriving card passes over the other piles; the waste keeps its own drawing order.
        if (!(currentGame && currentGame->DiscardStacksContain(destination.id)))
            destination.node().SetAsLastSibling();
        std::function<void()> done;
        // The option is captured by value because the callback may run after this call has
        // returned. The other cards get an empty callback, so completion runs once per move.
        if (i == last) done = [this, option] { OnMoveComplete(option); };
        destination.AddCardWithAnim(card, std::move(done), duration);
    }
    // Without animation the cards have landed by now. With animation but nothing to move, no
    // callback was handed out, so completion has to run here.
    if (!anim || last == cardsToMove.size()) OnMoveComplete(option);
}

void TableContext::OnMoveComplete(int option) {
    if (option != ShareData::OPTION_NO_RECORD) UpdateStackSpacing();
    // Undo, magic and the other codes do not count as a player's move, nor does an ordinary move
    // during auto play.
    if (option == 0 && !IsAutoPlay()) CardMoved();
}

// ---- what the table's objects report and ask

bool TableContext::TakeWin() {
    // Nothing here remembers an earlier win, which is why the caller has to see that a win is
    // taken once.
    if (!currentGame || !currentGame->WinTest()) return false;
    if (gameScore) gameScore->AddExtraScore();
    currentGame->OnGameEnd();
    return true;
}

bool TableContext::TestIfWon() {
    // This tests whether there is an answer, not what it is: a lifecycle that says false ends the
    // question, and only nullopt falls through to the table's own rule.
    if (const auto won = events_->TestIfWon()) return *won;
    return TakeWin();
}

bool TableContext::IsAutoPlay() const {
    return currentGame && currentGame->IsAutoPlay();
}

bool TableContext::IsDrawThreeGame() const {
    return events_->GameDrawCount() == ShareData::DIFFICULTY_3;
}

engine::Component& TableContext::RoutineHost() {
    if (engine::Component* host = events_->RoutineHost()) return *host;
    return ShareData::Layout().OwnRoutineHost();
}

engine::RoutineId TableContext::StartRoutine(engine::Routine routine) {
    engine::Component& host = RoutineHost();
    // Forget the finished ones, so a long game keeps a short list.
    std::erase_if(routines_, [](const Started& started) {
        const engine::Component* h = started.host.Get();
        return !h || !h->IsRoutineRunning(started.id);
    });
    const engine::RoutineId id = host.StartRoutine(std::move(routine));
    // The id is kept with its host because RoutineHost may give another component next time, and a
    // routine has to be stopped on the one that runs it.
    routines_.push_back({host.Weak(), id});
    return id;
}

void TableContext::UpdateStackSpacing() {
    for (Stack* stack : stacks)
        if (stack) stack->UpdateSpacing();
}

Stack* TableContext::StackAt(int id) const {
    // Ids are plain indexes, so with 15 piles 0 to 14 are looked up, and -1 or 15 gives null.
    if (id < 0 || id >= static_cast<int>(stacks.size())) return nullptr;
    return stacks[static_cast<std::size_t>(id)];
}

Card* TableContext::CardAt(int id) const {
    if (id < 0 || id >= static_cast<int>(cards.size())) return nullptr;
    return cards[static_cast<std::size_t>(id)];
}

}  // namespace table
