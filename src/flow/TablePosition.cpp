#include "flow/TablePosition.h"

#include <array>

#include "table/Card.h"
#include "table/Hint.h"
#include "table/PileIds.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace flow {
namespace {

namespace P = table::PileIds;

const table::Stack* PileOf(const table::TableContext& context, int id) {
    return context.StackAt(id);
}

// Hidden cards first, then face-up ones: the only order a column can have in play.
bool ReadColumn(const table::Stack& pile, std::vector<int>& cards, int& faceDown) {
    faceDown = 0;
    bool seenUp = false;
    cards.reserve(pile.GetCards().size());
    for (const table::Card* card : pile.GetCards()) {
        if (!card) return false;
        if (card->IsUp()) {
            seenUp = true;
        } else {
            if (seenUp) return false;
            ++faceDown;
        }
        cards.push_back(card->Id);
    }
    return true;
}

// A foundation is one suit from the Ace up; the solver counts them by suit.
bool ReadFoundation(const table::Stack& pile, std::array<int, 4>& foundation) {
    const auto& cards = pile.GetCards();
    if (cards.empty()) return true;
    const int suit = solver::SuitOf(cards.front()->Id);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int id = cards[i]->Id;
        if (solver::SuitOf(id) != suit || solver::RankOf(id) != int(i) + 1) return false;
    }
    if (foundation[std::size_t(suit)] != 0) return false;
    foundation[std::size_t(suit)] = int(cards.size());
    return true;
}

std::string KeyOf(const solver::Table& t, int drawCount) {
    // Card ids and counts all fit a byte; 0xff ends a list.
    std::string key;
    key.reserve(80);
    key.push_back(char(drawCount));
    for (int c = 0; c < solver::kColumns; ++c) {
        key.push_back(char(t.faceDown[std::size_t(c)]));
        for (int id : t.columns[std::size_t(c)]) key.push_back(char(id));
        key.push_back(char(0xff));
    }
    for (int n : t.foundation) key.push_back(char(n));
    key.push_back(char(t.drawn));
    for (int id : t.talon) key.push_back(char(id));
    return key;
}

}  // namespace

std::optional<TablePosition> TablePosition::Of(const table::TableContext& context, int drawCount) {
    TablePosition position;
    position.drawCount = drawCount == 3 ? 3 : 1;
    solver::Table& t = position.table;
    for (int c = 0; c < solver::kColumns; ++c) {
        const table::Stack* pile = PileOf(context, P::FIRST_TABLEAU + c);
        if (!pile || !ReadColumn(*pile, t.columns[std::size_t(c)], t.faceDown[std::size_t(c)]))
            return std::nullopt;
    }
    for (int f = P::FIRST_FOUNDATION; f <= P::LAST_FOUNDATION; ++f) {
        const table::Stack* pile = PileOf(context, f);
        if (!pile || !ReadFoundation(*pile, t.foundation)) return std::nullopt;
    }
    // The waste in the order it was drawn: the back pile's cards are the oldest, the front pile's top
    // card is the playable one. The stock is drawn from its top.
    t.talon.reserve(solver::kStockSize);
    for (int d = P::DISCARD3; d >= P::DISCARD1; --d) {
        const table::Stack* pile = PileOf(context, d);
        if (!pile) return std::nullopt;
        for (const table::Card* card : pile->GetCards()) t.talon.push_back(card->Id);
    }
    t.drawn = int(t.talon.size());
    const table::Stack* stock = PileOf(context, P::MAIN_STACK);
    if (!stock) return std::nullopt;
    const auto& stockCards = stock->GetCards();
    for (auto it = stockCards.rbegin(); it != stockCards.rend(); ++it) t.talon.push_back((*it)->Id);

    int total = int(t.talon.size());
    for (const auto& column : t.columns) total += int(column.size());
    for (int n : t.foundation) total += n;
    if (total != solver::kDeckSize) return std::nullopt;
    position.key = KeyOf(t, position.drawCount);
    return position;
}

TablePosition TablePosition::From(solver::Table table, int drawCount) {
    TablePosition position;
    position.drawCount = drawCount == 3 ? 3 : 1;
    position.table = std::move(table);
    position.key = KeyOf(position.table, position.drawCount);
    return position;
}

std::optional<TableMove> ToTableMove(const solver::GameMove& move, const table::TableContext& context) {
    TableMove out;
    if (move.kind == solver::GameMove::Kind::StockTap) {
        out.destination = context.StackAt(P::MAIN_STACK);
        if (!out.destination) return std::nullopt;
        return out;
    }
    table::Card* card = context.CardAt(move.card);
    table::Stack* from = card ? card->stack : nullptr;
    if (!card || !from || !card->IsUp()) return std::nullopt;
    // The solver names the waste by its front pile and a foundation by its suit; the game's piles
    // are wherever the card lies.
    const bool fromFits = P::IsTableau(move.from) ? from->id == move.from
                          : move.from == solver::kWastePile
                              ? P::IsWaste(from->id) && from->GetTopCard() == card
                              : P::IsFoundation(from->id) && from->GetTopCard() == card;
    if (!fromFits) return std::nullopt;
    if (P::IsTableau(move.to)) {
        out.destination = context.StackAt(move.to);
    } else {
        // The foundation that takes the card: the one of its suit, or for an Ace the first empty one.
        for (int f = P::FIRST_FOUNDATION; f <= P::LAST_FOUNDATION && !out.destination; ++f)
            if (table::Stack* pile = context.StackAt(f); pile && card->Test(*pile)) out.destination = pile;
    }
    if (!out.destination || !card->Test(*out.destination)) return std::nullopt;
    out.cards = table::Hint::CardsFrom(*card);
    return out;
}

}  // namespace flow
