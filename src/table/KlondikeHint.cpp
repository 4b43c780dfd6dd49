/*
 * Picks one move to suggest by trying seven searches in a fixed order and stopping at the first
 * that finds something. Each search answers with a card id, a destination pile id and its action
 * number, or with nothing, which passes control to the next; later searches can therefore count on
 * the earlier ones having failed. Several loops depend on the pile ids running without gaps from
 * columns to foundations to waste to stock.
 */
#include "table/KlondikeHint.h"

#include "table/Card.h"
#include "table/Klondike.h"
#include "table/PileIds.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

namespace {

constexpr int FIRST_COLUMN = PileIds::FIRST_TABLEAU;
constexpr int LAST_COLUMN = PileIds::LAST_TABLEAU;
constexpr int FIRST_FOUNDATION = PileIds::FIRST_FOUNDATION;
constexpr int LAST_FOUNDATION = PileIds::LAST_FOUNDATION;
constexpr int ACE = 1;
constexpr int KING = 13;

// Compares parity, so Color 1 and 3 match while 1 and 2 differ; callers negate it to get
// alternating colours.
bool SameColourClass(const Card& a, const Card& b) {
    return a.Color % 2 == b.Color % 2;
}

}  // namespace

KlondikeHint::KlondikeHint(Klondike& game) : game_(game), stacks_(game.context().stacks) {}

std::optional<CardAndStack> KlondikeHint::HintTest(const std::vector<Card*>& /*visited*/) const {
    using Rule = std::optional<CardAndStack> (KlondikeHint::*)() const;
    static constexpr Rule rules[] = {
        &KlondikeHint::UncoverHiddenCard,
        &KlondikeHint::EmptyColumn,
        &KlondikeHint::TableauToFoundation,
        &KlondikeHint::WasteCard,
        &KlondikeHint::Stock,
        &KlondikeHint::FoundationCardDown,
        &KlondikeHint::FreeNextFoundationCard,
    };
    for (const Rule rule : rules)
        if (auto found = (this->*rule)()) return found;
    return std::nullopt;
}

// Looks for a face-up run that can leave the cards hidden under it. A run starting at the bottom
// of its column hides nothing and is left to the next rule; an Ace is left to TableauToFoundation.
std::optional<CardAndStack> KlondikeHint::UncoverHiddenCard() const {
    for (int i = FIRST_COLUMN; i <= LAST_COLUMN; ++i) {
        const Card* lowest = Pile(i).GetFirstUpCard();
        if (!lowest || lowest->Rank == ACE || lowest->IsFirstCard()) continue;
        if (const int j = FirstColumnAccepting(*lowest, i); j >= 0) return CardAndStack(lowest->Id, j, 1);
    }
    return std::nullopt;
}

// Repeats the search without excluding bottom cards. Since UncoverHiddenCard has already failed
// when HintTest gets here, a hit is a run that starts at the bottom, and moving it empties the
// column.
std::optional<CardAndStack> KlondikeHint::EmptyColumn() const {
    for (int i = FIRST_COLUMN; i <= LAST_COLUMN; ++i) {
        const Card* lowest = Pile(i).GetFirstUpCard();
        if (!lowest || lowest->Rank == ACE) continue;
        // A King already at the bottom gains nothing by moving to another empty column.
        if (lowest->Rank == KING && lowest->IsFirstCard()) continue;
        if (const int j = FirstColumnAccepting(*lowest, i); j >= 0) return CardAndStack(lowest->Id, j, 2);
    }
    return std::nullopt;
}

// Among top cards that fit a foundation, prefers the shortest foundation: with fits on piles of 4
// and 2 cards the second wins, and a tie keeps the first found.
std::optional<CardAndStack> KlondikeHint::TableauToFoundation() const {
    std::optional<CardAndStack> fewest;
    int fewestCards = 0;
    for (int k = FIRST_COLUMN; k <= LAST_COLUMN; ++k) {
        const Card* top = Pile(k).GetTopCard();
        if (!top) continue;
        for (int f = FIRST_FOUNDATION; f <= LAST_FOUNDATION; ++f) {
            if (!top->Test(Pile(f))) continue;
            // Uncovering a card or emptying the column wins outright.
            if (top->IsFirstUpCard()) return CardAndStack(top->Id, f, 3);
            if (!fewest || Pile(f).GetSize() < fewestCards) {
                fewest = CardAndStack(top->Id, f, 3);
                fewestCards = Pile(f).GetSize();
            }
        }
    }
    return fewest;
}

std::optional<CardAndStack> KlondikeHint::WasteCard() const {
    const Card* waste = nullptr;
    for (const int id : {Klondike::DISCARD1, Klondike::DISCARD2, Klondike::DISCARD3})
        if ((waste = Pile(id).GetTopCard())) break;
    if (!waste) return std::nullopt;
    // Column ids come before foundation ids, so a waste card that fits both is hinted to a column;
    // an Ace skips the columns altogether.
    const int first = waste->Rank == ACE ? FIRST_FOUNDATION : FIRST_COLUMN;
    for (int p = first; p <= LAST_FOUNDATION; ++p)
        if (waste->Test(Pile(p))) return CardAndStack(waste->Id, p, 4);
    return std::nullopt;
}

std::optional<CardAndStack> KlondikeHint::Stock() const {
    // Card id -1 stands for no card, because this hint only points at the stock.
    if (const Stack* stock = MainStackHint()) return CardAndStack(-1, stock->id, 5);
    return std::nullopt;
}

Stack* KlondikeHint::MainStackHint() const {
    Stack& stock = Pile(Klondike::MAIN_STACK);
    if (!stock.IsEmpty()) return &stock;
    // Draw three never hints an empty stock; draw one only when turning the waste over can pay.
    if (IsDrawOneGame() && WasteCanLeadSomewhere()) return &stock;
    return nullptr;
}

// Brings a foundation card back to serve as a landing place. With a red 5 lying on other cards, a
// black 6 on top of a foundation and a red 7 on top of a column, it suggests the 6 onto the 7, so
// that the 5 can follow.
std::optional<CardAndStack> KlondikeHint::FoundationCardDown() const {
    for (int l = FIRST_COLUMN; l <= LAST_COLUMN; ++l) {
        const Card* lowest = Pile(l).GetFirstUpCard();
        if (!lowest || lowest->IsFirstCard() || lowest->Rank == ACE || lowest->Rank == KING) continue;
        const Card* down = nullptr;
        for (int f = FIRST_FOUNDATION; f <= LAST_FOUNDATION && !down; ++f) {
            const Card* top = Pile(f).GetTopCard();
            if (top && top->Rank == lowest->Rank + 1 && !SameColourClass(*top, *lowest)) down = top;
        }
        if (!down) continue;
        for (int c = FIRST_COLUMN; c <= LAST_COLUMN; ++c) {
            const Card* top = Pile(c).GetTopCard();
            if (top && top->Rank == down->Rank + 1 && !SameColourClass(*top, *down))
                return CardAndStack(down->Id, c, 6);
        }
    }
    return std::nullopt;
}

// If a foundation shows a 4 and the 5 of the same Color lies face up under another card, suggests
// moving that covering card to a different column.
std::optional<CardAndStack> KlondikeHint::FreeNextFoundationCard() const {
    for (int m = FIRST_FOUNDATION; m <= LAST_FOUNDATION; ++m) {
        const Card* target = Pile(m).GetTopCard();
        if (!target || target->Rank == KING) continue;
        const Card* blocker = nullptr;
        // The last column holding the next card under another card decides.
        for (int c = FIRST_COLUMN; c <= LAST_COLUMN; ++c) {
            const auto& cards = Pile(c).GetCards();
            // Stops one short of the top card, which has nothing over it; written as i + 1 because
            // size() - 1 would wrap round on an empty column.
            for (std::size_t i = 0; i + 1 < cards.size(); ++i) {
                const Card* next = cards[i];
                if (next->IsUp() && next->Color == target->Color && next->Rank == target->Rank + 1) {
                    blocker = cards[i + 1];
                    break;
                }
            }
        }
        if (!blocker) continue;
        if (const int column = FirstColumnAccepting(*blocker, blocker->GetStackId()); column >= 0)
            return CardAndStack(blocker->Id, column, 7);
    }
    return std::nullopt;
}

// Returns the lowest matching index; 0 is a real column, so callers test for >= 0.
int KlondikeHint::FirstColumnAccepting(const Card& card, int skip) const {
    for (int j = FIRST_COLUMN; j <= LAST_COLUMN; ++j)
        if (j != skip && card.Test(Pile(j))) return j;
    return -1;
}

// Asks about every card in these piles, not just the playable one, since turning the waste over
// brings buried cards within reach again.
bool KlondikeHint::WasteCanLeadSomewhere() const {
    // The rules engine's own test: the waste is turned face down first, so the side is not asked.
    for (int source = Klondike::DISCARD1; source <= Klondike::MAIN_STACK; ++source)
        for (const Card* card : Pile(source).GetCards())
            for (int p = FIRST_COLUMN; p <= LAST_FOUNDATION; ++p)
                if (game_.CardTest(Pile(p), *card)) return true;
    return false;
}

bool KlondikeHint::IsDrawOneGame() const {
    return !game_.context().IsDrawThreeGame();
}

Stack& KlondikeHint::Pile(int id) const {
    return *stacks_[static_cast<std::size_t>(id)];
}

}  // namespace table
