#pragma once
// Suit numbers of the deck. Colour classes are compared by parity (odd black, even red).

#include <string>

namespace table {

class CardSuit {
  public:
    static constexpr int SUIT_SPADE = 1;
    static constexpr int SUIT_HEART = 2;
    static constexpr int SUIT_CLUB = 3;
    static constexpr int SUIT_DIAMOND = 4;

    // "spades", "heart", "clubs", "diamond"; "" for anything else.
    static std::string ToStirng(int suit);
};

}  // namespace table
