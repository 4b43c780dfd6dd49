#pragma once
// A game in progress written as the game stores it (the thirteen "GameData_" preference keys), so a
// run can start from a prepared table instead of the first deal.

#include <array>
#include <string>
#include <vector>

#include "e2e/SolitaireSession.h"

namespace e2e {

class SavedGame {
  public:
    static constexpr int kPiles = 15;
    static constexpr int kStock = 14;

    // Card ids bottom to top; a card is face up unless put on the stock or passed to FaceDown.
    void Put(int pile, std::vector<int> ids);
    void FaceDown(std::vector<int> ids);
    void SetDrawCount(int count) { drawCount_ = count; }

    // The saved game, its Playing state, and the first-start deal switched off so it is not dealt over.
    void StoreIn(SolitaireSession& session) const;

  private:
    std::array<std::vector<int>, kPiles> piles_{};
    std::array<int, 52> state_{};
    int drawCount_ = 1;

    [[nodiscard]] static std::string List(const std::vector<int>& ids);
};

// Card id of rank 1 (Ace) to 13 (King) in suit 1 to 4.
inline int CardId(int suit, int rank) {
    return (suit - 1) * 13 + rank - 1;
}

// Every column shows one black card, 2 to 8, none fitting another or a foundation, over face-down
// cards; the stock is empty. The hidden Aces can go home, so the wand is offered.
SavedGame StuckTable();

// Ace to Queen of each suit on its foundation, the Kings face up on the first four columns.
SavedGame OneAutoCompleteAway();

}  // namespace e2e
