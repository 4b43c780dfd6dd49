/*
 * Turns a suit number into a fixed lower-case word through one switch; unknown numbers land in the
 * default branch.
 */
#include "table/CardSuit.h"

namespace table {

std::string CardSuit::ToStirng(int suit) {
    switch (suit) {
        case SUIT_SPADE:
            return "spades";
        case SUIT_HEART:
            return "heart";
        case SUIT_CLUB:
            return "clubs";
        case SUIT_DIAMOND:
            return "diamond";
        default:
            return "";
    }
}

}  // namespace table
