/*
 * Builds a table in memory as piles of card ids plus one face state per card, then writes it into
 * a session's preferences as JSON-style lists. The two prepared tables fill a game through `Put`
 * and `FaceDown`; nothing reaches the session until `StoreIn` is called, which must happen before
 * the run.
 */
#include "e2e/SavedGame.h"

namespace e2e {

namespace {
constexpr int kFaceDown = 0;
constexpr int kFaceUp = 1;
}  // namespace

// Replaces the whole pile and resets the state of its cards, so `FaceDown` has to follow `Put` for
// the same cards.
void SavedGame::Put(int pile, std::vector<int> ids) {
    for (int id : ids) state_[std::size_t(id)] = pile == kStock ? kFaceDown : kFaceUp;
    piles_[std::size_t(pile)] = std::move(ids);
}

void SavedGame::FaceDown(std::vector<int> ids) {
    for (int id : ids) state_[std::size_t(id)] = kFaceDown;
}

std::string SavedGame::List(const std::vector<int>& ids) {
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text + "]";
}

void SavedGame::StoreIn(SolitaireSession& session) const {
    std::string stacks = "[";
    for (std::size_t p = 0; p < piles_.size(); ++p) stacks += (p ? "," : "") + List(piles_[p]);
    std::vector<int> deck(52);
    for (int id = 0; id < 52; ++id) deck[std::size_t(id)] = id;
    session.SetPref("GameData_Stacks", stacks + "]");
    session.SetPref("GameData_CardState", List({state_.begin(), state_.end()}));
    session.SetPref("GameData_RandomCards", List(deck));
    session.SetPref("GameData_Records", "[]");
    session.SetPref("GameData_Win", "0");
    session.SetPref("GameData_Score", "120");
    // Tests count moves from this value: 16 cards played and three draws end at 59.
    session.SetPref("GameData_Step", "40");
    session.SetPref("GameData_Time", "95");
    session.SetPref("GameData_Date", "03/02/2026");
    session.SetPref("GameData_State", "2");
    session.SetPref("GameData_Difficulty", std::to_string(drawCount_));
    session.SetPref("GameData_Type", "0");
    session.SetPref("GameData_LevelCode", "709394");
    session.SetPref("Pres_IsFirstStartGame", "0");
}

SavedGame StuckTable() {
    std::vector<int> hidden;
    for (int id = 0; id < 52; ++id)
        if (id < CardId(1, 2) || id > CardId(1, 8)) hidden.push_back(id);
    SavedGame game;
    std::array<std::vector<int>, 7> columns;
    for (std::size_t i = 0; i < hidden.size(); ++i) columns[i % 7].push_back(hidden[i]);
    for (int column = 0; column < 7; ++column) {
        auto& cards = columns[std::size_t(column)];
        // Copied before the shown card is added, so that card stays face up.
        const std::vector<int> faceDown = cards;
        cards.push_back(CardId(1, column + 2));
        game.Put(column, cards);
        game.FaceDown(faceDown);
    }
    return game;
}

SavedGame OneAutoCompleteAway() {
    SavedGame game;
    for (int suit = 1; suit <= 4; ++suit) {
        std::vector<int> foundation;
        for (int rank = 1; rank <= 12; ++rank) foundation.push_back(CardId(suit, rank));
        // Suits 1 to 4 go to piles 7 to 10, and their Kings to piles 0 to 3.
        game.Put(6 + suit, foundation);
        game.Put(suit - 1, {CardId(suit, 13)});
    }
    return game;
}

}  // namespace e2e
