/*
 * Replays solver moves on fifteen piles and rejects the first one the rules forbid. A constructor
 * sets up the piles from a deal or a table in mid-game; Apply then hands each move to TapStock or
 * MoveCards and refills the waste if it was accepted. In every pile the back of the vector is the
 * top card. All checks come before the first change, so a refused move leaves the piles as they
 * were. ReplayProblem runs a whole solution and also requires full foundations at the end.
 */
#include "solver/RulesChecker.h"

#include <algorithm>

namespace solvertest {

namespace {
// Piles 0 to 6 are the columns and 7 to 10 the foundations, written as plain numbers below. The
// playable waste card is on 11.
constexpr int kDiscard1 = 11, kDiscard2 = 12, kDiscard3 = 13, kStock = 14;

// Ids run from 0 to 51, thirteen to a suit: 25 has rank 13 and suit number 2, the King of hearts.
int Rank(int id) {
    return id % 13 + 1;
}
int SuitNumber(int id) {
    return id / 13 + 1;
}  // 1 spades, 2 hearts, 3 clubs, 4 diamonds
bool SameColour(int a, int b) {
    return SuitNumber(a) % 2 == SuitNumber(b) % 2;
}
}  // namespace

// Deals from the back, row by row: ids 0 to 51 in order put 51 on column 0, 50 on column 1, and
// start the second row with 44 on column 1. The 24 cards left stay as the stock, the one at index
// 23 drawn first.
RulesChecker::RulesChecker(const solver::Deal& deal, int drawCount) : drawCount_(drawCount) {
    for (int id : deal) piles_[kStock].push_back({id, false});
    for (int row = 0; row < 7; ++row)
        for (int column = row; column < 7; ++column) {
            piles_[column].push_back(piles_[kStock].back());
            piles_[kStock].pop_back();
        }
    for (int column = 0; column < 7; ++column) piles_[column].back().up = true;
}

RulesChecker::RulesChecker(const solver::Table& table, int drawCount) : drawCount_(drawCount) {
    for (int c = 0; c < 7; ++c)
        for (std::size_t i = 0; i < table.columns[c].size(); ++i)
            piles_[c].push_back({table.columns[c][i], static_cast<int>(i) >= table.faceDown[c]});
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= table.foundation[s]; ++r) piles_[7 + s].push_back({s * 13 + r - 1, true});
    // The waste in draw order: the last card on discard1, the one before on discard2, the rest on
    // discard3, as the game keeps it.
    const int drawn = table.drawn;
    // With four cards drawn, talon[0] and talon[1] go to discard3, talon[2] to discard2 and
    // talon[3] to discard1.
    for (int i = 0; i < drawn; ++i) {
        const int pile = i == drawn - 1 ? kDiscard1 : (i == drawn - 2 ? kDiscard2 : kDiscard3);
        piles_[pile].push_back({table.talon[i], true});
    }
    // Pushed in reverse so that talon[drawn], the next card to draw, ends on top.
    for (int i = static_cast<int>(table.talon.size()) - 1; i >= drawn; --i)
        piles_[kStock].push_back({table.talon[i], false});
}

bool RulesChecker::IsWon() const {
    // Counting is enough, because Accepts builds a foundation only in one suit from the Ace up.
    for (int f = 7; f <= 10; ++f)
        if (piles_[f].size() != 13) return false;
    return true;
}

bool RulesChecker::Apply(const solver::GameMove& move, std::string& why) {
    const bool ok = move.kind == solver::GameMove::Kind::StockTap ? TapStock(why) : MoveCards(move, why);
    if (ok) RefillWaste();
    return ok;
}

bool RulesChecker::TapStock(std::string& why) {
    auto& stock = piles_[kStock];
    auto& d1 = piles_[kDiscard1];
    auto& d2 = piles_[kDiscard2];
    auto& d3 = piles_[kDiscard3];
    auto moveTop = [](std::vector<Card>& from, std::vector<Card>& to, bool up) {
        Card card = from.back();
        from.pop_back();
        card.up = up;
        to.push_back(card);
    };
    if (stock.empty()) {
        if (d1.empty() && d2.empty() && d3.empty()) {
            why = "stock tap with nothing to draw or turn over";
            return false;
        }
        // Turning over is an action of its own and draws nothing. The latest card goes in first
        // and the oldest last, so the next pass draws in the same order.
        for (auto* pile : {&d1, &d2, &d3})
            while (!pile->empty()) moveTop(*pile, stock, false);
        return true;
    }
    if (drawCount_ == 3) {
        // The last draw may have fewer than three cards. With two, they fill discard2 and discard1
        // and the old waste goes to discard3; with one, the old discard1 card only moves to
        // discard2. Emptying discard2 before discard1 keeps the waste in draw order.
        const int n = std::min<int>(3, static_cast<int>(stock.size()));
        while (!d2.empty()) moveTop(d2, d3, true);
        while (!d1.empty()) moveTop(d1, n == 1 ? d2 : d3, true);
        for (int k = n; k >= 1; --k) moveTop(stock, k == 3 ? d3 : (k == 2 ? d2 : d1), true);
    } else {
        while (!d2.empty()) moveTop(d2, d3, true);
        while (!d1.empty()) moveTop(d1, d2, true);
        moveTop(stock, d1, true);
    }
    return true;
}

bool RulesChecker::Accepts(int pile, int card, std::size_t movingCount) const {
    const auto& target = piles_[pile];
    if (pile <= 6) {
        if (target.empty()) return Rank(card) == 13;
        const Card& top = target.back();
        // A black 6 goes on a red 7, but never on a face-down card.
        return top.up && !SameColour(top.id, card) && Rank(top.id) == Rank(card) + 1;
    }
    if (pile <= 10) {
        if (movingCount > 1) return false;
        if (target.empty()) return Rank(card) == 1;
        const Card& top = target.back();
        return SuitNumber(top.id) == SuitNumber(card) && Rank(card) == Rank(top.id) + 1;
    }
    return false;
}

bool RulesChecker::MoveCards(const solver::GameMove& move, std::string& why) {
    // The stock is no valid source, since its cards leave only by a tap. As a destination it
    // passes here, and Accepts refuses it along with the waste piles.
    if (move.from < 0 || move.from > 13 || move.to < 0 || move.to > 14) {
        why = "no such pile";
        return false;
    }
    auto& from = piles_[move.from];
    auto it = std::find_if(from.begin(), from.end(), [&](const Card& c) { return c.id == move.card; });
    if (it == from.end()) {
        why = "card is not on that pile";
        return false;
    }
    if (!it->up) {
        why = "card is face down";
        return false;
    }
    // Foundations and waste piles show only their top card.
    if (move.from >= 7 && it + 1 != from.end()) {
        why = "card is not the top card";
        return false;
    }
    if ((move.from == kDiscard2 || move.from == kDiscard3) && !piles_[kDiscard1].empty()) {
        why = "waste card under the playable one";
        return false;
    }
    if (move.from == kDiscard3 && !piles_[kDiscard2].empty()) {
        why = "waste card under the playable one";
        return false;
    }
    // The card and all those on top of it move together. Only the lowest is tested against the
    // destination; the rest are taken to be a run already.
    const std::size_t count = static_cast<std::size_t>(from.end() - it);
    if (move.to == move.from || !Accepts(move.to, move.card, count)) {
        why = "destination refuses the card";
        return false;
    }
    // Copied out first, because the erase invalidates the iterator.
    std::vector<Card> moving(it, from.end());
    from.erase(it, from.end());
    for (const Card& c : moving) piles_[move.to].push_back(c);
    if (move.from <= 6 && !from.empty() && !from.back().up) from.back().up = true;
    return true;
}

// Closes the gap left by a played waste card: with a on discard3, b on discard2 and discard1
// empty, b moves to discard1 and a to discard2. Past the first check, a card on discard2 means
// discard1 is empty.
void RulesChecker::RefillWaste() {
    auto& d1 = piles_[kDiscard1];
    auto& d2 = piles_[kDiscard2];
    auto& d3 = piles_[kDiscard3];
    if (!d1.empty() && !d2.empty()) return;
    if (!d2.empty()) {
        d1.push_back(d2.back());
        d2.pop_back();
    }
    if (!d3.empty()) {
        d2.push_back(d3.back());
        d3.pop_back();
    }
}

// The checker is taken by value, so the caller's copy is not played on. Move numbers in the
// message count from 0, and an empty list passes only on a table already won.
std::string ReplayProblem(RulesChecker checker, const std::vector<solver::GameMove>& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i) {
        std::string why;
        if (!checker.Apply(moves[i], why))
            return "move " + std::to_string(i) + " (" + ToString(moves[i]) + "): " + why;
    }
    return checker.IsWon() ? "" : "all moves played but the foundations are not full";
}

}  // namespace solvertest
