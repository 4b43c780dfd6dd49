#pragma once
// A fresh headless table per test: an app with the virtual clock, the Klondike rules engine, the
// moving cards, 15 piles and 52 cards, published in ShareData. Piles start empty; Lay() builds a
// position by hand.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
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

class TableFixture : public ::testing::Test {
  protected:
    static engine::AppOptions Options() {
        engine::AppOptions options;
        options.seed = 1;
        return options;
    }

    TableFixture() {
        auto& share = ShareData::Get();
        tableNode = &app.CreateNode("GameTable");
        tableNode->SetTag("GameTable");
        dragLayer = &tableNode->CreateChild("GameMoveCardParent");
        dragLayer->SetTag("GameMoveCardParent");
        game = std::make_unique<Klondike>();
        movingCards = std::make_unique<MovingCards>(*dragLayer);
        recordList = std::make_unique<RecordList>();
        gameScore = std::make_unique<GameScore>();
        share.currentGame = game.get();
        share.movingCards = movingCards.get();
        share.recordList = recordList.get();
        share.gameScore = gameScore.get();
        game->InitCardAndStack(*tableNode);
        app.StepFrames(1);  // components start
    }

    ~TableFixture() override {
        auto& share = ShareData::Get();
        share.currentGame = nullptr;
        share.movingCards = nullptr;
        share.recordList = nullptr;
        share.gameScore = nullptr;
    }

    Stack& pile(int index) { return *ShareData::Get().stacks.at(static_cast<std::size_t>(index)); }
    Card& card(int id) { return *ShareData::Get().cards.at(static_cast<std::size_t>(id)); }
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
    void SetDrawCount(int count) {
        ShareData::Get().gameDifficultyQuery = [count] { return count; };
    }

    engine::App app{Options()};
    engine::Node* tableNode = nullptr;
    engine::Node* dragLayer = nullptr;
    std::unique_ptr<Klondike> game;
    std::unique_ptr<MovingCards> movingCards;
    std::unique_ptr<RecordList> recordList;
    std::unique_ptr<GameScore> gameScore;
};

}  // namespace table::testing
