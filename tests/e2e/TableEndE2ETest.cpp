// The end of a game end to end: auto-complete from a restored table, and the stuck-table offer.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "e2e/SavedGame.h"
#include "e2e/SolitaireSession.h"
#include "support/TempDir.h"

namespace e2e {
namespace {

constexpr const char* kRestored = "wait 2";  // loading plus the restore; no deal
constexpr const char* kAutoPlay = "click UIControl/Canvas/UIGame/BtnAutoPlay";
constexpr const char* kHint = "click UIControl/Canvas/UIGame/BottomBar/BtnHint";
constexpr const char* kUndo = "click UIControl/Canvas/UIGame/BottomBar/BtnUndo";
constexpr const char* kNoMoreMove = "Game_NoMoreMove";
constexpr const char* kOffer = "UITipNoMoreMoveVideoGet";

bool OfferOpen(const nlohmann::json& dump) {
    for (const auto& name : dump["dialogs"])
        if (name == kOffer) return true;
    return false;
}

class TableEndE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    SolitaireSession session{GameBinary(), dir.path() / "data"};
};

std::size_t FoundationCards(const Table& table) {
    std::size_t total = 0;
    for (int f = 7; f <= 10; ++f) total += table.Count(f);
    return total;
}

// Ace to 9 of each suit on its foundation, King-Queen-Jack face up in the first four columns, the
// ten of spades on the waste; of the other tens the last `tensInStock` wait in the stock, the rest lie
// face up in the next columns. Nothing is left to turn over, but the stock must be drawn.
SavedGame NearlyDone(int drawCount, int tensInStock) {
    SavedGame game;
    game.SetDrawCount(drawCount);
    for (int suit = 1; suit <= 4; ++suit) {
        std::vector<int> foundation;
        for (int rank = 1; rank <= 9; ++rank) foundation.push_back(CardId(suit, rank));
        game.Put(6 + suit, foundation);
        game.Put(suit - 1, {CardId(suit, 13), CardId(suit, 12), CardId(suit, 11)});
    }
    game.Put(11, {CardId(1, 10)});
    std::vector<int> stock;
    for (int suit = 2; suit <= 4; ++suit) {
        if (suit > 4 - tensInStock)
            stock.push_back(CardId(suit, 10));
        else
            game.Put(suit + 2, {CardId(suit, 10)});
    }
    game.Put(SavedGame::kStock, stock);
    return game;
}

// Every column shows one black card, 2 to 8, none fitting another nor a foundation; the rest lie face
// down beneath them. `stock` cards of the hidden ones go to the stock instead; `aceOnTop` puts the Ace
// of hearts over the first column's card, the one move left.
SavedGame Stuck(std::size_t stock, bool aceOnTop) {
    std::vector<int> hidden;
    for (int id = 0; id < 52; ++id) {
        const bool shown = id >= CardId(1, 2) && id <= CardId(1, 8);
        if (!shown && !(aceOnTop && id == CardId(2, 1))) hidden.push_back(id);
    }
    SavedGame game;
    game.Put(SavedGame::kStock, {hidden.end() - std::ptrdiff_t(stock), hidden.end()});
    hidden.resize(hidden.size() - stock);
    std::array<std::vector<int>, 7> columns;
    for (std::size_t i = 0; i < hidden.size(); ++i) columns[i % 7].push_back(hidden[i]);
    for (int column = 0; column < 7; ++column) {
        auto& cards = columns[std::size_t(column)];
        cards.push_back(CardId(1, column + 2));
        if (aceOnTop && column == 0) cards.push_back(CardId(2, 1));
        game.Put(column, cards);
        game.FaceDown({cards.begin(), cards.end() - (aceOnTop && column == 0 ? 2 : 1)});
    }
    return game;
}

// Restores the game, checks the offer, presses it and answers the dump after the landing and the
// statistics record.
void PlayAutoComplete(SolitaireSession& session, nlohmann::json& won, nlohmann::json& statistics) {
    const std::string prefsDump = "prefs " + session.File("prefs.json").string();
    ASSERT_EQ(session.Run({kRestored, "dump offered", kAutoPlay, "wait 4", "dump won", prefsDump}), 0);
    const auto offered = session.Dump("offered");
    EXPECT_EQ(offered["state"], 2);
    EXPECT_EQ(FoundationCards(Table{offered}), 36u) << "the prepared game was restored";
    EXPECT_TRUE(offered["autoButton"]);
    EXPECT_FALSE(offered["isWin"]);

    won = session.Dump("won");
    EXPECT_TRUE(won["isWin"]);
    EXPECT_FALSE(won["autoButton"]);
    const Table table{won};
    EXPECT_EQ(FoundationCards(table), 52u);
    for (int f = 7; f <= 10; ++f) EXPECT_EQ(Rank((*table.Top(f))["id"]), 13) << "foundation " << f;
    EXPECT_EQ(table.Count(SavedGame::kStock), 0u);

    const auto prefs = session.Dump("prefs");
    ASSERT_TRUE(prefs.contains("DataStatistics"));
    statistics = nlohmann::json::parse(prefs["DataStatistics"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(statistics.is_object());
    EXPECT_EQ(statistics["wintimes"], 1);
}

TEST_F(TableEndE2E, AutoCompleteDrawsTheStockAndWinsTheGame) {
    NearlyDone(1, 3).StoreIn(session);
    nlohmann::json won, statistics;
    PlayAutoComplete(session, won, statistics);
    // Sixteen cards played and three stock draws, each one move.
    EXPECT_EQ(won["step"], 40 + 16 + 3);
    EXPECT_EQ(statistics["Mode1wintimes"], 1) << "a draw-one win";
    EXPECT_EQ(statistics["Mode2wintimes"], 0);
}

TEST_F(TableEndE2E, ASaveFlaggedWonWhileInPlayResumesAsAGameInPlayAndCountsNoWin) {
    NearlyDone(1, 3).StoreIn(session);
    session.SetPref("GameData_Win", "1");  // later prefs win: the flag contradicts the table
    const std::string prefsDump = "prefs " + session.File("prefs.json").string();
    ASSERT_EQ(session.Run({kRestored, "tap-pile 14", "wait 1", "tap-pile 14", "wait 1", "tap-pile 14",
                           "wait 1", "dump resumed", prefsDump}),
              0);
    const auto resumed = session.Dump("resumed");
    EXPECT_FALSE(resumed["isWin"]);
    EXPECT_EQ(resumed["state"], 2);
    EXPECT_EQ(resumed["step"], 43) << "three draws, each one move";
    for (const auto& pile : resumed["piles"])
        for (const auto& card : pile["cards"]) EXPECT_TRUE(card["visible"]) << card["id"];
    const auto prefs = session.Dump("prefs");
    const auto statistics =
        nlohmann::json::parse(prefs.value("DataStatistics", std::string("{}")), nullptr, false);
    EXPECT_EQ(statistics.value("wintimes", 0), 0);
}

TEST_F(TableEndE2E, DrawThreeOffersAutoCompleteWithOneCardEachInStockAndWaste) {
    NearlyDone(3, 1).StoreIn(session);
    nlohmann::json won, statistics;
    PlayAutoComplete(session, won, statistics);
    EXPECT_EQ(won["step"], 40 + 16 + 1);
    EXPECT_EQ(statistics["Mode2wintimes"], 1) << "a draw-three win";
    EXPECT_EQ(statistics["Mode1wintimes"], 0);
}

TEST_F(TableEndE2E, DrawThreeOffersNoAutoCompleteWhileTheStockHoldsMoreThanOneCard) {
    NearlyDone(3, 2).StoreIn(session);
    ASSERT_EQ(session.Run({kRestored, "dump restored"}), 0);
    const auto restored = session.Dump("restored");
    EXPECT_EQ(Table{restored}.Count(SavedGame::kStock), 2u);
    EXPECT_FALSE(restored["autoButton"]);
    EXPECT_FALSE(restored["autoPlay"]);
}

// The Ace of spades buried under its King in the first column, the other spades face up in the next
// columns, the last column empty; hearts up to the Queen on their foundation with the King alone in the
// stock, clubs and diamonds complete. Auto-complete is offered (every column card is up), draws and
// plays the King of hearts, then finds nothing to play or draw.
SavedGame AceBuried() {
    SavedGame game;
    std::vector<int> hearts;
    for (int rank = 1; rank <= 12; ++rank) hearts.push_back(CardId(2, rank));
    game.Put(8, hearts);
    for (int suit : {3, 4}) {
        std::vector<int> foundation;
        for (int rank = 1; rank <= 13; ++rank) foundation.push_back(CardId(suit, rank));
        game.Put(6 + suit, foundation);
    }
    game.Put(0, {CardId(1, 1), CardId(1, 13)});
    game.Put(1, {CardId(1, 2), CardId(1, 3)});
    game.Put(2, {CardId(1, 4), CardId(1, 5)});
    game.Put(3, {CardId(1, 6), CardId(1, 7)});
    game.Put(4, {CardId(1, 8), CardId(1, 9)});
    game.Put(5, {CardId(1, 10), CardId(1, 11), CardId(1, 12)});
    game.Put(SavedGame::kStock, {CardId(2, 13)});
    return game;
}

TEST_F(TableEndE2E, AnAutoCompleteWithNothingLeftToPlayHandsTheTableBackToThePlayer) {
    AceBuried().StoreIn(session);
    const std::string king = std::to_string(CardId(1, 13));
    // Nothing the hints know of is left, so the no-more-moves offer opens; the player declines it.
    ASSERT_EQ(session.Run({kRestored, kAutoPlay, "wait 2", "dump stopped", kUndo, "wait 0.8", "dump undone",
                           "click UITipNoMoreMoveVideoGet/Fit/Panel/Header/closeButton", "wait 0.6",
                           "tap-card " + king, "wait 0.8", "dump played"}),
              0)
        << session.Log();
    EXPECT_TRUE(session.LogContains("AutoComplete: no card to play and nothing to draw, stopped"));
    const auto stopped = session.Dump("stopped");
    EXPECT_FALSE(stopped["autoPlay"]);
    EXPECT_FALSE(stopped["isWin"]);
    EXPECT_EQ(stopped["state"], 2);
    EXPECT_EQ(Table{stopped}.Count(8), 13u) << "the King of hearts was drawn and played";
    EXPECT_EQ(stopped["step"], 42);
    EXPECT_TRUE(OfferOpen(stopped));

    // The King went up without an undo record; undoing its draw would pull it back off the foundation.
    const auto undone = session.Dump("undone");
    EXPECT_EQ(Table{undone}.Count(8), 13u);
    EXPECT_EQ(Table{undone}.Count(SavedGame::kStock), 0u);

    const auto played = session.Dump("played");
    const Table table{played};
    ASSERT_EQ(table.Count(6), 1u) << "the tap reached the table: the King of spades took the empty column";
    EXPECT_EQ((*table.Top(6))["id"], CardId(1, 13));
    EXPECT_EQ(table.Count(0), 1u);
    EXPECT_EQ(played["step"], 43);
}

TEST_F(TableEndE2E, HintOnAStuckTableOpensTheNoMoreMovesOffer) {
    Stuck(0, false).StoreIn(session);
    ASSERT_EQ(session.Run({kRestored, kHint, "wait 0.5", "dump after"}), 0);
    EXPECT_TRUE(session.LogContains(kNoMoreMove));
    const auto after = session.Dump("after");
    EXPECT_TRUE(OfferOpen(after));
    EXPECT_EQ(after["state"], 2);
    EXPECT_EQ(after["hints"].size(), 0u) << "there is nothing to show";
    EXPECT_EQ(after["step"], 40);
}

TEST_F(TableEndE2E, TheLastMoveLeavingNothingToPlayOpensTheNoMoreMovesOffer) {
    Stuck(0, true).StoreIn(session);
    ASSERT_EQ(session.Run({kRestored, "tap-card " + std::to_string(CardId(2, 1)), "wait 0.8", "dump after"}),
              0);
    const auto after = session.Dump("after");
    EXPECT_EQ(FoundationCards(Table{after}), 1u) << "the Ace went up";
    EXPECT_EQ(after["step"], 41);
    EXPECT_TRUE(session.LogContains(kNoMoreMove));
    EXPECT_TRUE(OfferOpen(after));
    EXPECT_EQ(after["state"], 2);
}

TEST_F(TableEndE2E, AStuckTableWithCardsInTheStockIsNotOffered) {
    Stuck(1, false).StoreIn(session);
    ASSERT_EQ(session.Run({kRestored, kHint, "wait 0.5", "dump after"}), 0);
    EXPECT_FALSE(session.LogContains(kNoMoreMove));
    const auto after = session.Dump("after");
    EXPECT_FALSE(OfferOpen(after));
    EXPECT_EQ(Table{after}.Count(SavedGame::kStock), 1u);
}

}  // namespace
}  // namespace e2e
