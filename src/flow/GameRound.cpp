/*
 * Turns one text line of a deal list into piles of cards by splitting it at each bar, then at
 * blanks, then at the hyphen. Unreadable tokens are dropped without a report, so a caller that
 * needs a full deck must count the cards itself.
 */
#include "flow/GameRound.h"

#include <charconv>

namespace flow {

namespace {

// The whole text must be the number: "12" gives 12, while "12x" and an empty text give none.
std::optional<int> Decimal(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "0-12" becomes rank 12 and suit 3, since the suit is mirrored and the rank kept as written.
std::optional<GameRoundCardItem> ParseCard(std::string_view token) {
    const auto hyphen = token.find('-');
    if (hyphen == std::string_view::npos) return std::nullopt;
    const auto s = Decimal(token.substr(0, hyphen));
    const auto r = Decimal(token.substr(hyphen + 1));
    if (!s || !r) return std::nullopt;
    GameRoundCardItem item;
    item.rank = *r;
    item.suit = GameRoundCardItem::TranslateToMySuit(*s);
    return item;
}

std::vector<GameRoundCardItem> ParsePile(std::string_view pile) {
    std::vector<GameRoundCardItem> cards;
    while (!pile.empty()) {
        const auto blank = pile.find_first_of(" \t\r");
        // Two blanks in a row give an empty token, which has no hyphen and is skipped.
        if (const auto card = ParseCard(pile.substr(0, blank))) cards.push_back(*card);
        if (blank == std::string_view::npos) break;
        pile.remove_prefix(blank + 1);
    }
    return cards;
}

}  // namespace

GameRound GameRound::Parse(std::string_view line) {
    GameRound round;
    while (true) {
        const auto bar = line.find('|');
        // Empty piles keep their place: "0-1||0-2" gives three piles with the middle one empty,
        // and an empty line gives one empty pile.
        round.cardList.push_back(ParsePile(line.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return round;
}

}  // namespace flow
