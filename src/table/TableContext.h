#pragma once
// One card table: the rules engine, the piles and cards, the moving cards, the undo history, the
// score, the hints and auto-complete, and the card sizes of this table. The game controller owns
// one by value; every table object is handed it by reference. The newest context of an app is its
// current one, which ShareData's operations reach.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/WeakRef.h"
#include "table/Hint.h"
#include "table/TableEvents.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace table {

class AutoComplete;
class Card;
class CardGame;
class GameScore;
class HintAuto;
class MovingCards;
class RecordList;
class Stack;

class TableContext {
  public:
    // Becomes the app's current table; `events` (kept by the caller) is the game around it.
    explicit TableContext(TableEvents* events = nullptr);
    // The stand-in ShareData answers with while no table exists; never current.
    struct Idle {};
    explicit TableContext(Idle);
    ~TableContext();
    TableContext(const TableContext&) = delete;
    TableContext& operator=(const TableContext&) = delete;

    // Creates the table's objects: the Klondike rules engine first (it sizes the card and pile
    // lists), then the moving cards on `dragLayer` and the rest; the hints show through
    // `presenter` when one is given. Piles and cards come with CreateCardsAndStacks.
    void Create(engine::Node& dragLayer, Hint::Presenter* presenter = nullptr);
    // The 15 piles and 52 cards under `parent` (the tree owns their nodes).
    void CreateCardsAndStacks(engine::Node& parent);

    // What the table's objects read. The objects are owned below; these only point at them.
    CardGame* currentGame = nullptr;
    std::vector<Card*> cards;    // by card id
    std::vector<Stack*> stacks;  // by pile id
    MovingCards* movingCards = nullptr;
    RecordList* recordList = nullptr;
    GameScore* gameScore = nullptr;
    Hint* hint = nullptr;
    HintAuto* hintAuto = nullptr;
    AutoComplete* autoComplete = nullptr;

    // Card and pile sizes of this table, in reference units; the layout sets them.
    int cardWidth = 90;
    int cardHeight = 130;
    float cardScale = 1;
    float defaultSpacing = 46;
    float defaultFaceDownSpacing = 20;

    [[nodiscard]] TableEvents& events() { return *events_; }
    [[nodiscard]] const TableEvents& events() const { return *events_; }
    void SetEvents(TableEvents* events) { events_ = events ? events : &standalone_; }

    // ---- moves: every change of pile during play goes through here (option codes in ShareData)
    void MoveToStack(const std::vector<Card*>& cards, const std::vector<Stack*>& destinations, int option,
                     bool anim, float duration);
    void MoveToStack(Card& card, Stack& destination, int option, bool anim, float duration);
    void MoveToStack(const std::vector<Card*>& cards, Stack& destination, int option, bool anim,
                     float duration);

    // ---- what the table's objects report and ask
    // A player's move has landed.
    void CardMoved() { events_->CardMoved(); }
    // The win rule: the rules engine's test and, on a win, the end bonus and the game's end.
    // The lifecycle runs it once per game; TestIfWon asks the lifecycle first.
    bool TakeWin();
    bool TestIfWon();
    [[nodiscard]] bool IsGameWin() const { return events_->IsGameWin(); }
    [[nodiscard]] bool IsAutoPlay() const;
    [[nodiscard]] bool IsDrawThreeGame() const;
    [[nodiscard]] bool IsLeftHand() const { return events_->IsLeftHand(); }
    [[nodiscard]] engine::Component& RoutineHost();
    // Starts a routine of this table on the routine host; it ends with the table at the latest.
    engine::RoutineId StartRoutine(engine::Routine routine);
    void UpdateStackSpacing();

    // The pile or card at an index, or none.
    [[nodiscard]] Stack* StackAt(int id) const;
    [[nodiscard]] Card* CardAt(int id) const;

  private:
    void OnMoveComplete(int option);

    struct Started {
        engine::WeakRef<engine::Component> host;
        engine::RoutineId id;
    };
    std::vector<Started> routines_;
    TableEvents standalone_;
    TableEvents* events_ = &standalone_;
    std::unique_ptr<CardGame> game_;
    std::unique_ptr<MovingCards> movingCards_;
    std::unique_ptr<RecordList> recordList_;
    std::unique_ptr<GameScore> gameScore_;
    std::unique_ptr<Hint> hint_;
    std::unique_ptr<HintAuto> hintAuto_;
    std::unique_ptr<AutoComplete> autoComplete_;
};

}  // namespace table
