#pragma once
// A fresh headless table per test: an app with the virtual clock and a table context with the
// Klondike rules engine, the moving cards, history, score, hints, auto-complete, 15 piles and 52
// cards, whose events the test reads and answers. Piles start empty; Lay() builds a position by hand.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/App.h"
#include "table/Card.h"
#include "table/CardSuit.h"
#include "table/GameScore.h"
#include "table/Klondike.h"
#include "table/MovingCards.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"
#include "table/TableEvents.h"

namespace table::testing {

// Suits by their first letter, for compact card lists in tests.
constexpr int S = CardSuit::SUIT_SPADE;
constexpr int H = CardSuit::SUIT_HEART;
constexpr int C = CardSuit::SUIT_CLUB;
constexpr int D = CardSuit::SUIT_DIAMOND;

// Card id of a suit (CardSuit value) and rank (1 Ace .. 13 King).
constexpr int Id(int suit, int rank) {
    return (suit - 1) * 13 + rank - 1;
}

// The game around the table, as a test plays it: counts what the table reports, answers as told.
class RecordingEvents : public TableEvents {
  public:
    std::function<void()> onCardMoved;
    int cardMoves = 0;
    int undoSteps = 0;
    int dealsFinished = 0;
    int drawCount = 1;
    bool isWin = false;
    bool leftHand = false;
    std::function<std::optional<bool>()> testIfWon;  // none: the table's own rule

    void CardMoved() override {
        ++cardMoves;
        if (onCardMoved) onCardMoved();
    }
    void UndoStep() override { ++undoSteps; }
    void DealFinished() override { ++dealsFinished; }
    [[nodiscard]] bool IsGameWin() const override { return isWin; }
    std::optional<bool> TestIfWon() override { return testIfWon ? testIfWon() : std::nullopt; }
    [[nodiscard]] int GameDrawCount() const override { return drawCount; }
    [[nodiscard]] int SettingDrawCount() const override { return drawCount; }
    [[nodiscard]] bool IsLeftHand() const override { return leftHand; }
};

class TableFixture : public ::testing::Test {
  protected:
    static engine::AppOptions Options() {
        engine::AppOptions options;
        options.seed = 1;
        return options;
    }

    TableFixture() {
        tableNode = &app.CreateNode("GameTable");
        tableNode->SetTag("GameTable");
        dragLayer = &tableNode->CreateChild("GameMoveCardParent");
        dragLayer->SetTag("GameMoveCardParent");
        context.Create(*dragLayer);
        game = static_cast<Klondike*>(context.currentGame);
        movingCards = context.movingCards;
        recordList = context.recordList;
        gameScore = context.gameScore;
        context.CreateCardsAndStacks(*tableNode);
        app.StepFrames(1);  // components start
    }

    Stack& pile(int index) { return *context.stacks.at(static_cast<std::size_t>(index)); }
    Card& card(int id) { return *context.cards.at(static_cast<std::size_t>(id)); }
    Card& card(int suit, int rank) { return card(Id(suit, rank)); }

    // Puts the cards (ids, bottom first) on the pile without animation; the last `faceUp` of them
    // face up (all when negative). Cards are taken from wherever they lie.
    void Lay(int stackIndex, std::initializer_list<int> ids, int faceUp = -1) {
        Lay(stackIndex, std::vector<int>(ids), faceUp);
    }
    void Lay(int stackIndex, const std::vector<int>& ids, int faceUp = -1) {
        const int n = static_cast<int>(ids.size());
        for (int i = 0; i < n; ++i) {
            Card& c = card(ids[static_cast<std::size_t>(i)]);
            c.RemoveFromCurrentStack();
            c.node().SetActive(true);
            c.Flip(faceUp < 0 || i >= n - faceUp, false);
            pile(stackIndex).AddCard(c);
        }
        pile(stackIndex).UpdateSpacing();
    }

    std::vector<int> IdsOf(int stackIndex) { return pile(stackIndex).GetSaveData(); }

    // The current game's draw count (1 or 3).
    void SetDrawCount(int count) { events.drawCount = count; }

    engine::App app{Options()};
    RecordingEvents events;
    TableContext context{&events};
    engine::Node* tableNode = nullptr;
    engine::Node* dragLayer = nullptr;
    Klondike* game = nullptr;
    MovingCards* movingCards = nullptr;
    RecordList* recordList = nullptr;
    GameScore* gameScore = nullptr;
};

}  // namespace table::testing
