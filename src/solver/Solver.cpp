#include "solver/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

#include "solver/SplitMix64.h"

namespace solver {

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Won:
            return "won";
        case Verdict::Lost:
            return "lost";
        case Verdict::Unknown:
            return "unknown";
    }
    return "unknown";
}

namespace {

// Six hidden cards under a run from King to Ace is the tallest column there can be.
constexpr int kMaxColumn = 20;
constexpr std::uint8_t kFoundation = 7;  // Step::to for any foundation; Step::from is 7 + suit
constexpr std::uint8_t kFromWaste = 11;

struct Position {
    std::array<std::array<std::uint8_t, kMaxColumn>, kColumns> col;
    std::array<std::uint8_t, kColumns> len;
    std::array<std::uint8_t, kColumns> down;
    std::array<std::uint8_t, 4> found;
    std::array<std::uint8_t, kStockSize> talon;
    std::uint8_t talonLen;
    std::uint8_t drawn;
    std::uint8_t onFoundations;
    // Hash parts, recomputed only for what a move changed.
    std::uint8_t dirtyColumns;
    bool dirtyTalon;
    std::array<std::uint64_t, kColumns> columnKey;
    std::uint64_t talonKey;
};

// One search move. from: column 0-6, foundation 7 + suit, or kFromWaste; to: column 0-6 or
// kFoundation. index: the base of the moved run in its column, or the talon position of the waste
// card; playing talon[index] stands for "tap the stock until it is the playable card, then play
// it", which is exact because taps change nothing but the position in the cycle.
struct Step {
    std::uint8_t from, to, index, card;
};

struct Candidate {
    Step step;
    int order;
};

struct Zobrist {
    std::uint64_t column[kDeckSize][kMaxColumn];
    std::uint64_t down[kColumns];
    std::uint64_t talon[kDeckSize][kStockSize];
    std::uint64_t drawn[kStockSize + 1];
    std::uint64_t found[4][14];

    Zobrist() {
        SplitMix64 random(0x4b6c6f6e64696b65ULL);
        for (auto& card : column)
            for (auto& key : card) key = random.Next();
        for (auto& key : down) key = random.Next();
        for (auto& card : talon)
            for (auto& key : card) key = random.Next();
        for (auto& key : drawn) key = random.Next();
        for (auto& suit : found)
            for (auto& key : suit) key = random.Next();
    }
};

const Zobrist& Keys() {
    static const Zobrist keys;
    return keys;
}

// The key of the position with the stock cycle at `drawn`, from the parts Hash keeps up to date.
TranspositionTable::Key KeyAt(const Position& p, int drawn) {
    const Zobrist& z = Keys();
    std::uint64_t rest = p.talonKey ^ z.drawn[drawn];
    for (int s = 0; s < 4; ++s) rest ^= z.found[s][p.found[s]];
    std::uint64_t key = SplitMix64::Mix(rest ^ 0x2545f4914f6cdd1dULL);
    for (int c = 0; c < kColumns; ++c) key += p.columnKey[c];
    // The table takes its slot from the top bits: one more round spreads the sum's carries.
    return SplitMix64::Mix(key);
}

// What the winning-order test reads: the columns and the foundations (the stock holds the rest,
// and its order does not matter to the test). Valid once Hash has run.
std::uint64_t LayoutKey(const Position& p) {
    const Zobrist& z = Keys();
    std::uint64_t key = 0;
    for (int s = 0; s < 4; ++s) key ^= z.found[s][p.found[s]];
    key = SplitMix64::Mix(key ^ 0x6a09e667f3bcc909ULL);
    for (int c = 0; c < kColumns; ++c) key += p.columnKey[c];
    return SplitMix64::Mix(key);
}

// Columns are hashed one by one, mixed, and added up: the sum does not depend on which column is
// where, so positions that differ only by the order of the columns count as one. Empty columns
// add 0, so all empty columns are alike.
TranspositionTable::Key Hash(Position& p) {
    const Zobrist& z = Keys();
    for (int c = 0; c < kColumns; ++c) {
        if (!(p.dirtyColumns & (1u << c))) continue;
        if (p.len[c] == 0) {
            p.columnKey[c] = 0;
            continue;
        }
        std::uint64_t x = z.down[p.down[c]];
        for (int i = 0; i < p.len[c]; ++i) x ^= z.column[p.col[c][i]][i];
        p.columnKey[c] = SplitMix64::Mix(x);
    }
    p.dirtyColumns = 0;
    if (p.dirtyTalon) {
        std::uint64_t t = 0;
        for (int i = 0; i < p.talonLen; ++i) t ^= z.talon[p.talon[i]][i];
        p.talonKey = t;
        p.dirtyTalon = false;
    }
    return KeyAt(p, p.drawn);
}

bool Fits(int card, int onto) {
    return RankOf(onto) == RankOf(card) + 1 && IsRed(onto) != IsRed(card);
}

bool GoesToFoundation(const Position& p, int card) {
    return p.found[SuitOf(card)] == RankOf(card) - 1;
}

// A card may go up at once when nothing that could ever be built on it is still in play: the
// opposite-colour cards one rank lower and the same-colour cards two ranks lower are all on
// foundations (with foundation cards allowed back, those are what a chain on it could need).
bool SafeToFoundation(const Position& p, int card) {
    if (!GoesToFoundation(p, card)) return false;
    const int rank = RankOf(card);
    if (rank <= 2) return true;
    const int suit = SuitOf(card);
    return p.found[(suit + 1) % 4] >= rank - 1 && p.found[(suit + 3) % 4] >= rank - 1 &&
           p.found[(suit + 2) % 4] >= rank - 2;
}

// Waste positions that differ only in where the cycle stands but reach the same set of playable
// cards are one position: drawn == 0, a multiple of the draw count and the whole talon drawn all
// lead to the same cycle, and in draw one every card is always within reach.
void NormalizeDrawn(Position& p, int draw) {
    if (p.drawn % draw == 0 || p.drawn == p.talonLen) p.drawn = 0;
}

// Calls f(q) for every waste size q > 0 that some number of stock taps reaches, fewest taps first;
// talon[q - 1] is then the playable card.
template <typename F>
void ForEachReachableWaste(const Position& p, int draw, F&& f) {
    const int m = p.talonLen;
    if (m == 0) return;
    std::array<bool, kStockSize + 1> seen{};
    for (int q = p.drawn; !seen[q]; q = (q == m) ? 0 : std::min(q + draw, m)) {
        seen[q] = true;
        if (q > 0) f(q);
    }
}

void Place(Position& p, int card, std::uint8_t to) {
    if (to == kFoundation) {
        ++p.found[SuitOf(card)];
        ++p.onFoundations;
    } else {
        p.col[to][p.len[to]++] = static_cast<std::uint8_t>(card);
        p.dirtyColumns |= static_cast<std::uint8_t>(1u << to);
    }
}

void Apply(Position& p, const Step& s, int draw) {
    if (s.from < kColumns) {
        const int c = s.from;
        if (s.to == kFoundation) {
            Place(p, s.card, kFoundation);
        } else {
            for (int i = s.index; i < p.len[c]; ++i) p.col[s.to][p.len[s.to]++] = p.col[c][i];
            p.dirtyColumns |= static_cast<std::uint8_t>(1u << s.to);
        }
        p.dirtyColumns |= static_cast<std::uint8_t>(1u << c);
        p.len[c] = s.index;
        if (p.len[c] > 0 && p.len[c] == p.down[c]) --p.down[c];
    } else if (s.from == kFromWaste) {
        for (int i = s.index; i + 1 < p.talonLen; ++i) p.talon[i] = p.talon[i + 1];
        --p.talonLen;
        p.dirtyTalon = true;
        p.drawn = s.index;
        NormalizeDrawn(p, draw);
        Place(p, s.card, s.to);
    } else {
        --p.found[s.from - kFoundation];
        --p.onFoundations;
        Place(p, s.card, s.to);
    }
}

// Plays every safe foundation move, recording each. In draw three a waste card is never taken
// automatically: removing it shifts which cards the cycle turns up. `full`: look at every pile.
// Otherwise the position came by one move that sent nothing up from one that had nothing safe
// left, so only the columns that move changed can hold a safe card, until one goes up.
void AutoPlay(Position& p, std::vector<Step>& path, int draw, bool full) {
    for (bool again = true; again;) {
        again = false;
        for (int c = 0; c < kColumns; ++c) {
            if (p.len[c] == 0 || (!full && !(p.dirtyColumns & (1u << c)))) continue;
            const int top = p.col[c][p.len[c] - 1];
            if (!SafeToFoundation(p, top)) continue;
            Step s{static_cast<std::uint8_t>(c), kFoundation, static_cast<std::uint8_t>(p.len[c] - 1),
                   static_cast<std::uint8_t>(top)};
            Apply(p, s, draw);
            path.push_back(s);
            again = full = true;
        }
        if (draw != 1 || !full) continue;
        for (int i = 0; i < p.talonLen; ++i) {
            if (!SafeToFoundation(p, p.talon[i])) continue;
            Step s{kFromWaste, kFoundation, static_cast<std::uint8_t>(i), p.talon[i]};
            Apply(p, s, draw);
            path.push_back(s);
            again = true;
            --i;
        }
    }
}

// With no hidden card left (and every stock card within reach) the lowest card in play can always
// go up, so the game is won.
bool IsClear(const Position& p, int draw) {
    for (int c = 0; c < kColumns; ++c)
        if (p.down[c] != 0) return false;
    return p.talonLen == 0 || draw == 1;
}

void Finish(Position& p, std::vector<Step>& path, int draw) {
    while (p.onFoundations < kDeckSize) {
        bool moved = false;
        for (int c = 0; c < kColumns && !moved; ++c) {
            if (p.len[c] == 0 || !GoesToFoundation(p, p.col[c][p.len[c] - 1])) continue;
            Step s{static_cast<std::uint8_t>(c), kFoundation, static_cast<std::uint8_t>(p.len[c] - 1),
                   p.col[c][p.len[c] - 1]};
            Apply(p, s, draw);
            path.push_back(s);
            moved = true;
        }
        for (int i = 0; i < p.talonLen && !moved; ++i) {
            if (!GoesToFoundation(p, p.talon[i])) continue;
            Step s{kFromWaste, kFoundation, static_cast<std::uint8_t>(i), p.talon[i]};
            Apply(p, s, draw);
            path.push_back(s);
            moved = true;
        }
        if (!moved) return;  // cannot happen when IsClear held
    }
}

int Jitter(int variant, const Step& s) {
    if (variant == 0) return 0;
    const std::uint64_t move =
        (std::uint64_t{s.from} << 24) | (std::uint64_t{s.to} << 16) | (std::uint64_t{s.index} << 8) | s.card;
    return static_cast<int>(SplitMix64::Mix(move ^ (static_cast<std::uint64_t>(variant) << 32)) % 32);
}

void InsertSorted(std::vector<Candidate>& out, Candidate c) {
    out.push_back(c);
    for (std::size_t i = out.size() - 1; i > 0 && out[i - 1].order > c.order; --i)
        std::swap(out[i - 1], out[i]);
}

// A tableau move is worth making when it turns a hidden card, empties a column, or frees the card
// below for its foundation. A run resting on a face-up card has only one other place: the twin of
// that card (same rank and colour), and which twin holds the run changes nothing that can follow,
// except when the covered card is due on its foundation.
bool WorthMoving(const Position& p, int column, int index) {
    if (index == p.down[column]) return true;
    return GoesToFoundation(p, p.col[column][index - 1]);
}

// Move ordering: foundation moves, then moves that turn a hidden card (deepest column first), waste
// cards to the tableau, moves that empty a column, other tableau moves, and last foundation cards
// coming back.
//
// With reductions on, moves are left out when a move that is kept leads to an equally winnable
// position:
// - of two twin destinations for a card only the first is tried (see WorthMoving);
// - a column is emptied only when no column is empty and a King is ready to move in; the move can
//   always wait until then;
// - a card comes down from a foundation (or, in draw one, from the waste, where every card is
//   always within reach) only when a card one rank lower of the other colour can follow it at
//   once by a move worth making; again the move can wait until then.
//
// A variant other than 0 shakes this order up: each move's rank gets a fixed pseudo-random offset
// of up to three classes, so the moves of neighbouring classes interleave differently per variant.
void Generate(const Position& p, int draw, bool reduce, int variant, std::vector<Candidate>& out) {
    out.clear();
    int firstEmpty = -1;
    for (int c = 0; c < kColumns; ++c)
        if (p.len[c] == 0) {
            firstEmpty = c;
            break;
        }

    // Cards that could move onto a matching card now by a move worth making; foundation tops
    // are kept apart, since bringing one down is only worth it when something follows it in turn.
    // Only some positions ask, so they are found when first asked for.
    std::array<bool, kDeckSize> ready{};
    bool kingReady = false, readyKnown = false;
    auto learnReady = [&]() {
        if (readyKnown) return;
        readyKnown = true;
        for (int c = 0; c < kColumns; ++c)
            for (int i = p.down[c]; i < p.len[c]; ++i) {
                const int card = p.col[c][i];
                if (i == 0 && RankOf(card) == 13) continue;
                ready[card] = i == 0 || WorthMoving(p, c, i);
            }
        ForEachReachableWaste(p, draw, [&](int q) { ready[p.talon[q - 1]] = true; });
        for (int s = 0; s < 4; ++s) kingReady |= ready[CardOf(s, 13)] || p.found[s] == 13;
    };
    auto isKingReady = [&]() {
        learnReady();
        return kingReady;
    };
    // The columns each card fits onto, one bit a column.
    std::array<std::uint8_t, kDeckSize> fitsOnto{};
    for (int d = 0; d < kColumns; ++d) {
        if (p.len[d] == 0) continue;
        const int top = p.col[d][p.len[d] - 1];
        if (RankOf(top) == 1) continue;
        for (int s = IsRed(top) ? 0 : 1; s < 4; s += 2)
            fitsOnto[CardOf(s, RankOf(top) - 1)] |= static_cast<std::uint8_t>(1u << d);
    }
    auto isFoundationTop = [&](int card) { return p.found[SuitOf(card)] == RankOf(card); };
    // Whether a card one rank lower of the other colour can follow `card` at once: a ready card
    // (not from below the host in the host's own column: that run would carry the host along), or
    // the top of a foundation that can itself be followed.
    auto follows = [&](auto&& self, int card, int host) -> bool {
        learnReady();
        const int rank = RankOf(card);
        if (rank == 1) return false;
        for (int s = IsRed(card) ? 0 : 1; s < 4; s += 2) {
            const int follower = CardOf(s, rank - 1);
            if (ready[follower]) {
                if (host < 0 || std::find(p.col[host].begin(), p.col[host].begin() + p.len[host], follower) ==
                                    p.col[host].begin() + p.len[host])
                    return true;
            } else if (isFoundationTop(follower) && self(self, follower, host)) {
                return true;
            }
        }
        return false;
    };

    auto add = [&](int from, int to, int index, int card, int order) {
        const Step step{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                        static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(card)};
        InsertSorted(out, {step, order + Jitter(variant, step)});
    };
    // Destinations on the tableau: the columns whose top the card fits, or the first empty column
    // for a King (any empty column is as good as another).
    auto addToTableau = [&](int from, int index, int card, int order, bool needsFollower) {
        if (RankOf(card) == 13) {
            if (firstEmpty >= 0 && (!needsFollower || follows(follows, card, -1)))
                add(from, firstEmpty, index, card, order);
            return;
        }
        unsigned onto = fitsOnto[card];
        if (from < kColumns) onto &= ~(1u << from);
        for (; onto; onto &= onto - 1) {
            const int d = std::countr_zero(onto);
            if (needsFollower && !follows(follows, card, d)) continue;
            add(from, d, index, card, order);
            if (reduce) return;
        }
    };

    for (int c = 0; c < kColumns; ++c) {
        if (p.len[c] == 0) continue;
        const int top = p.col[c][p.len[c] - 1];
        if (GoesToFoundation(p, top)) add(c, kFoundation, p.len[c] - 1, top, 0);
        for (int i = p.down[c]; i < p.len[c]; ++i) {
            const int card = p.col[c][i];
            if (i == 0 && RankOf(card) == 13) continue;  // a King at the bottom has nowhere better to be
            const bool reveals = i == p.down[c] && p.down[c] > 0;
            if (reduce) {
                if (i == 0 && (firstEmpty >= 0 || !isKingReady())) continue;
                if (i > 0 && !WorthMoving(p, c, i)) continue;
            }
            const int order = reveals ? 10 + (kColumns - 1 - p.down[c]) : (i == 0 ? 30 : 40);
            addToTableau(c, i, card, order, false);
        }
    }
    ForEachReachableWaste(p, draw, [&](int q) {
        const int card = p.talon[q - 1];
        if (GoesToFoundation(p, card)) add(kFromWaste, kFoundation, q - 1, card, 1);
        addToTableau(kFromWaste, q - 1, card, 20, reduce && draw == 1);
    });
    for (int s = 0; s < 4; ++s)
        if (p.found[s] > 0) addToTableau(kFoundation + s, 0, CardOf(s, p.found[s]), 50, reduce);
}

bool FromTable(const Table& table, int draw, Position& p) {
    p = Position{};
    std::array<bool, kDeckSize> seen{};
    auto take = [&](int card) {
        if (card < 0 || card >= kDeckSize || seen[card]) return false;
        seen[card] = true;
        return true;
    };
    for (int c = 0; c < kColumns; ++c) {
        const auto& column = table.columns[c];
        if (column.size() >= kMaxColumn) return false;
        for (int card : column)
            if (!take(card)) return false;
        std::copy(column.begin(), column.end(), p.col[c].begin());
        p.len[c] = static_cast<std::uint8_t>(column.size());
        const int hidden = std::clamp(table.faceDown[c], 0, std::max(0, static_cast<int>(column.size()) - 1));
        if (hidden >= kColumns) return false;
        p.down[c] = static_cast<std::uint8_t>(hidden);
    }
    if (table.talon.size() > kStockSize || table.drawn < 0 ||
        table.drawn > static_cast<int>(table.talon.size()))
        return false;
    for (int card : table.talon)
        if (!take(card)) return false;
    std::copy(table.talon.begin(), table.talon.end(), p.talon.begin());
    p.talonLen = static_cast<std::uint8_t>(table.talon.size());
    p.drawn = static_cast<std::uint8_t>(table.drawn);
    for (int s = 0; s < 4; ++s) {
        if (table.foundation[s] < 0 || table.foundation[s] > 13) return false;
        for (int r = 1; r <= table.foundation[s]; ++r)
            if (!take(CardOf(s, r))) return false;
        p.found[s] = static_cast<std::uint8_t>(table.foundation[s]);
        p.onFoundations = static_cast<std::uint8_t>(p.onFoundations + table.foundation[s]);
    }
    if (std::count(seen.begin(), seen.end(), true) != kDeckSize) return false;
    NormalizeDrawn(p, draw);
    p.dirtyColumns = 0x7f;
    p.dirtyTalon = true;
    return true;
}

// Turns search steps into player actions, tapping the stock until each waste card it plays is on
// top. The real cycle position is tracked here because the search only keeps its equivalent.
std::vector<GameMove> Expand(const Table& table, const std::vector<Step>& path, int draw) {
    std::vector<GameMove> moves;
    std::vector<int> talon = table.talon;
    int drawn = table.drawn;
    for (const Step& s : path) {
        int from = s.from;
        if (s.from == kFromWaste) {
            const int target = s.index + 1;
            const int m = static_cast<int>(talon.size());
            for (int taps = 0; drawn != target && taps <= 2 * m + 2; ++taps) {
                moves.push_back(GameMove::Tap());
                drawn = (drawn == m) ? 0 : std::min(drawn + draw, m);
            }
            talon.erase(talon.begin() + s.index);
            drawn = s.index;
            from = kWastePile;
        }
        const int to = s.to == kFoundation ? kFirstFoundationPile + SuitOf(s.card) : s.to;
        moves.push_back(GameMove::Move(s.card, from, to));
    }
    return moves;
}

// A win puts every card on its foundation at some first time. Two kinds of constraint order those
// first times: a suit goes up from the Ace, and a hidden card can only come free once the card
// lying right on it has left, which a card whose two possible hosts both lie under it in the same
// column can only do by going up itself (a King is left out: an empty column may take it). When
// these constraints form a cycle, no order satisfies them and the position is lost. Moves only
// ever turn hidden cards and send cards up, which removes constraints, so the test is only worth
// making once, on the position the search starts from.
bool HasBlockingCycle(const Position& p) {
    std::array<int, kDeckSize> blocks;  // the hidden card that must wait for this one, or -1
    blocks.fill(-1);
    for (int c = 0; c < kColumns; ++c)
        for (int i = 0; i < p.down[c]; ++i) {
            const int above = p.col[c][i + 1];
            if (RankOf(above) == 13) continue;
            int hostsBelow = 0;
            for (int j = 0; j <= i; ++j) hostsBelow += Fits(above, p.col[c][j]);
            if (hostsBelow == 2) blocks[above] = p.col[c][i];
        }
    // Depth-first search for a cycle over the cards still in play; 1 on the path, 2 done.
    std::array<std::uint8_t, kDeckSize> mark{};
    auto inPlay = [&](int card) { return p.found[SuitOf(card)] < RankOf(card); };
    auto cycleFrom = [&](auto&& self, int card) -> bool {
        mark[card] = 1;
        const int next[2] = {RankOf(card) < 13 ? card + 1 : -1, blocks[card]};
        for (int n : next) {
            if (n < 0 || !inPlay(n) || mark[n] == 2) continue;
            if (mark[n] == 1 || self(self, n)) return true;
        }
        mark[card] = 2;
        return false;
    };
    for (int card = 0; card < kDeckSize; ++card)
        if (inPlay(card) && mark[card] == 0 && cycleFrom(cycleFrom, card)) return true;
    return false;
}

int HiddenCount(const Position& p) {
    int hidden = 0;
    for (int c = 0; c < kColumns; ++c) hidden += p.down[c];
    return hidden;
}

// Whether the cards can be put up at all, judged by what must happen before what. A win puts every
// card up, and each card's first arrival there, each card's first parting from the card it lies on
// now, and each card's first time open on top of a column has conditions that must have been met
// before it:
// - up: the card one rank lower of its suit is up, and the card lying on it has parted from it;
// - parting: a hidden card is turned first (the card on it has parted), then the card goes onto a
//   host (one rank higher, other colour; not the card under it) that is open on top, or up, or, a
//   King, into an empty column. While the card under it is hidden nothing under it can move, so a
//   host below it in its column is no choice then;
// - open on top: the card lying on it has parted from it; a stock or foundation card has first to be
//   laid on an open host, or be a King with an empty column;
// - an empty column: some column is empty now, or the bottom card of one has parted from the table.
// The smallest set of events closed under these rules holds every event of every real game from
// here, so a card that is not put up in it can never go up: the position is lost. The stock is taken
// as wholly within reach, also in draw three, and cards never compete for a host, so it only ever
// errs towards "may be won".
class WinningOrderCheck {
    // A set of cards, one bit a card: bit 16 * suit + rank - 1, so that each suit has a lane of its
    // own and "one rank higher" is a shift.
    using Cards = std::uint64_t;
    static constexpr Cards kLane = 0x1fff;
    static constexpr Cards kDeck = kLane | kLane << 16 | kLane << 32 | kLane << 48;
    static constexpr Cards kAces = 0x0001000100010001ULL;
    static constexpr Cards kKings = kAces << 12;

    static int Bit(int card) { return SuitOf(card) * 16 + RankOf(card) - 1; }
    static Cards Of(int card) { return Cards{1} << Bit(card); }
    // The cards whose predecessor in their suit is in `cards`.
    static Cards Next(Cards cards) { return (cards << 1) & kDeck; }
    // Lane s takes lane s ^ 1.
    static Cards SwapPairs(Cards cards) {
        return ((cards & 0x0000ffff0000ffffULL) << 16) | ((cards >> 16) & 0x0000ffff0000ffffULL);
    }
    // A card of suit s has its hosts, one rank higher, in the suits s ^ 1 and s ^ 3 of the other
    // colour: the cards whose host of suit s ^ 1, resp. s ^ 3, is in `cards`.
    static Cards HostInNextSuit(Cards cards) { return (SwapPairs(cards) >> 1) & kDeck; }
    static Cards HostInOtherSuit(Cards cards) { return (SwapPairs(cards << 32 | cards >> 32) >> 1) & kDeck; }

  public:
    explicit WinningOrderCheck(const Position& p) {
        std::array<std::int8_t, kDeckSize> column;
        std::array<std::uint8_t, kDeckSize> index{};
        column.fill(-1);
        for (int c = 0; c < kColumns; ++c) {
            if (p.len[c] == 0) empty_ = true;
            for (int i = 0; i < p.len[c]; ++i) {
                column[p.col[c][i]] = static_cast<std::int8_t>(c);
                index[p.col[c][i]] = static_cast<std::uint8_t>(i);
            }
        }
        for (int s = 0; s < 4; ++s)
            for (int r = 1; r <= p.found[s]; ++r) up_ |= Of(CardOf(s, r));
        below_.fill(-1);
        for (int c = 0; c < kColumns; ++c)
            for (int i = 0; i < p.len[c]; ++i) {
                const int card = p.col[c][i];
                const Cards bit = Of(card);
                inColumns_ |= bit;
                if (i < p.down[c]) hidden_ |= bit;
                if (i + 1 == p.len[c]) freed_ |= bit;
                if (i > 0) below_[Bit(card)] = static_cast<std::int8_t>(Bit(p.col[c][i - 1]));
                if (RankOf(card) == 13) continue;
                // A host is no choice when the card lies on it, or lies below the card in the
                // same column while the card under the card is hidden.
                const int under = i > 0 ? p.col[c][i - 1] : -1;
                const bool belowFixed = i > 0 && i - 1 < p.down[c];
                auto usable = [&](int host) {
                    return host != under && !(belowFixed && column[host] == c && index[host] < i);
                };
                if (usable(CardOf(SuitOf(card) ^ 1, RankOf(card) + 1))) nextSuitHost_ |= bit;
                if (usable(CardOf(SuitOf(card) ^ 3, RankOf(card) + 1))) otherSuitHost_ |= bit;
            }
        loose_ = kDeck & ~inColumns_;
    }

    bool NoWinLeft() {
        const WinningOrderCheck start = *this;
        if (!Close()) return true;
        return SharedHostDecides(start);
    }

  private:
    // Learns every event the rules allow, all cards at once, until nothing new follows. True when
    // every card goes up.
    bool Close() {
        for (;;) {
            while (up_ != kDeck && Step()) {
            }
            if (up_ == kDeck || second_ < 0 || hostLeft_ || !FirstLeavesHost()) break;
            hostLeft_ = true;
            (SuitOf(sharedHost_) == (SuitOf(second_) ^ 1) ? nextSuitHost_ : otherSuitHost_) |= Of(second_);
        }
        return up_ == kDeck;
    }

    // One round of the rules over what is known; false when it learnt nothing.
    bool Step() {
        const Cards mayGoUp = kAces | Next(up_);
        const Cards kings = empty_ ? kKings : 0;
        const Cards hostNext = HostInNextSuit(open_), hostOther = HostInOtherSuit(open_);
        const Cards up = up_ | (mayGoUp & (loose_ | freed_));
        const Cards open = open_ | (inColumns_ & freed_) | (loose_ & (kings | hostNext | hostOther));
        const Cards parts =
            (mayGoUp & freed_) | kings | (hostNext & nextSuitHost_) | (hostOther & otherSuitHost_);
        const Cards parted = parted_ | (inColumns_ & (~hidden_ | freed_) & parts);
        if (up == up_ && open == open_ && parted == parted_) return false;
        // A card that parts frees the one under it, or empties its column.
        for (Cards fresh = parted & ~parted_; fresh; fresh &= fresh - 1) {
            const int under = below_[std::countr_zero(fresh)];
            if (under < 0)
                empty_ = true;
            else
                freed_ |= Cards{1} << under;
        }
        up_ = up;
        open_ = open;
        parted_ = parted;
        return true;
    }

    // Two cards of one rank and colour that must both part from the cards they lie on, with one
    // host left that either could take, cannot both take it at once: whichever takes it first must
    // leave it again, onto its other host or up, before the other can. When neither order can put
    // every card up, the position is lost after all.
    bool SharedHostDecides(const WinningOrderCheck& start) const {
        for (int rank = 2; rank <= 12; ++rank)
            for (int s = 0; s < 2; ++s) {
                const int a = CardOf(s, rank), b = CardOf(s + 2, rank);
                const int host = SharedHost(a, b);
                if (host < 0) continue;
                if (!start.InOrder(a, b, host).Close() && !start.InOrder(b, a, host).Close()) return true;
            }
        return false;
    }

    // The same start, with `second` parting onto `host` only once `first` has left it.
    WinningOrderCheck InOrder(int first, int second, int host) const {
        WinningOrderCheck check = *this;
        check.first_ = first;
        check.second_ = second;
        check.sharedHost_ = host;
        (SuitOf(host) == (SuitOf(second) ^ 1) ? check.nextSuitHost_ : check.otherSuitHost_) &= ~Of(second);
        return check;
    }

    // The one host both cards could part onto, or -1.
    int SharedHost(int a, int b) const {
        const Cards both = Of(a) | Of(b);
        if ((inColumns_ & both) != both || below_[Bit(a)] < 0 || below_[Bit(b)] < 0) return -1;
        const int host = OnlyHost(a);
        return host >= 0 && OnlyHost(b) == host ? host : -1;
    }

    // The card's one host that is open and a choice as far as the closure knows, or -1.
    int OnlyHost(int card) const {
        const Cards bit = Of(card);
        const bool next = HostInNextSuit(open_) & nextSuitHost_ & bit;
        const bool other = HostInOtherSuit(open_) & otherSuitHost_ & bit;
        if (next == other) return -1;
        return CardOf(SuitOf(card) ^ (next ? 1 : 3), RankOf(card) + 1);
    }

    // The first card leaves the shared host: onto its other host, or up.
    bool FirstLeavesHost() const {
        for (int s = IsRed(first_) ? 0 : 1; s < 4; s += 2) {
            const int host = CardOf(s, RankOf(first_) + 1);
            if (host != sharedHost_ && (open_ & Of(host))) return true;
        }
        return (up_ & Of(first_ - 1)) && (freed_ & Of(first_));
    }

    // What the position fixes.
    Cards inColumns_ = 0, loose_ = 0, hidden_ = 0;
    // The cards whose host of suit s ^ 1 (s ^ 3) may take them.
    Cards nextSuitHost_ = 0, otherSuitHost_ = 0;
    std::array<std::int8_t, 64> below_;  // bit of the card each lies on, or -1 at the bottom
    // What is learnt: cards up, open on top, parted from the card under them, and with the card
    // on them parted (or nothing on them); whether a column is empty.
    Cards up_ = 0, open_ = 0, parted_ = 0, freed_ = 0;
    bool empty_ = false;
    // The order taken for two cards sharing their one host: `second_` may part onto it only once
    // `first_` has left it.
    int first_ = -1, second_ = -1, sharedHost_ = -1;
    bool hostLeft_ = false;
};

// The winning-order test reads only the columns and the foundations, and positions that differ
// in the stock alone come up again and again, so its answers are kept: a fixed number of slots,
// the newest answer taking a slot. Each holds the position's key, its low bit replaced by the
// answer. An answer belongs to the position, not to a search, so the slots outlive a search.
class LostPositionCache {
  public:
    static constexpr std::size_t kSlots = std::size_t{1} << 16;

    explicit LostPositionCache(std::vector<std::uint64_t>& slots) : slots_(slots) {
        if (slots_.size() != kSlots) slots_.assign(kSlots, 0);
    }

    bool NoWinLeft(const Position& pos) {
        const std::uint64_t key = LayoutKey(pos) | 1;
        std::uint64_t& slot = slots_[key & (kSlots - 1)];
        if ((slot | 1) == key) return slot & 1;
        const bool lost = WinningOrderCheck(pos).NoWinLeft();
        slot = lost ? key : key - 1;
        return lost;
    }

  private:
    std::vector<std::uint64_t>& slots_;
};

struct Frame {
    Position pos;
    TranspositionTable::Key key = 0;
    std::vector<Candidate> moves;
    std::size_t next = 0;
    std::size_t pathMark = 0;
};

// How often (in search steps) the clock and the cancel flag are read.
constexpr std::uint64_t kPollEvery = 1024;

// One search from the root in one move order. Positions it has fully searched stay in the table
// for later orders: none of them can lead to a win that the later search would not find through
// the positions it still has to search (the ones this search left half done are reopened).
class Search {
  public:
    enum class End { Won, Exhausted, Restart, Stopped };

    Search(const Table& table, int draw, const SolveLimits& limits, TranspositionTable& visited,
           LostPositionCache& lost, SolveResult& result)
        : table_(table), draw_(draw), limits_(limits), visited_(visited), lost_(lost), result_(result) {
        if (limits_.maxTime.count() > 0) deadline_ = Now() + limits_.maxTime;
    }

    // 1 won, 0 a new position to search, -1 seen before or proven lost, -2 out of budget.
    // `hiddenBefore`: the hidden cards of the position the move was made from. The test for a
    // lost position is only made when a card was turned or one left the stock (`fromStock`): it
    // costs several moves' worth, and moves within the table seldom change its answer. `wentUp`:
    // the move sent a card up (or there was none).
    int Enter(Position& pos, TranspositionTable::Key& key, int hiddenBefore, bool wentUp = true,
              bool fromStock = false) {
        AutoPlay(pos, path_, draw_, wentUp);
        if (IsClear(pos, draw_)) {
            Finish(pos, path_, draw_);
            return 1;
        }
        key = Hash(pos);
        if (!visited_.HasRoom()) return Stopped(Stop::Memory);
        if (!visited_.Insert(key)) return -1;
        if (++result_.states > limits_.maxStates) return Stopped(Stop::States);
        if (draw_ > 1 && limits_.reductions && CycleBeforeEntered(pos)) return -1;
        if (limits_.lostCuts && (fromStock || HiddenCount(pos) < hiddenBefore) && lost_.NoWinLeft(pos))
            return -1;
        return 0;
    }

    std::vector<GameMove> Moves() const { return Expand(table_, path_, draw_); }
    std::size_t PathLength() const { return path_.size(); }

    // Searches from `root` (already entered, with `rootPath` the moves that led to it) until a win,
    // the end of the tree, the state count `switchAt`, or a limit.
    End Run(const Position& root, TranspositionTable::Key rootKey, std::size_t rootPath, int variant,
            std::uint64_t switchAt) {
        path_.resize(rootPath);
        if (frames_.empty()) frames_.emplace_back();
        frames_[0].pos = root;
        frames_[0].key = rootKey;
        frames_[0].next = 0;
        frames_[0].pathMark = rootPath;
        Generate(frames_[0].pos, draw_, limits_.reductions, variant, frames_[0].moves);
        std::size_t depth = 1;
        while (depth > 0) {
            if (++steps_ % kPollEvery == 0 && Interrupted()) return End::Stopped;
            if (result_.states > switchAt) {
                for (std::size_t d = 0; d < depth; ++d) visited_.Reopen(frames_[d].key);
                return End::Restart;
            }
            Frame& frame = frames_[depth - 1];
            if (frame.next == frame.moves.size()) {
                path_.resize(frame.pathMark);
                --depth;
                continue;
            }
            const Step step = frame.moves[frame.next++].step;
            const std::size_t mark = path_.size();
            if (frames_.size() <= depth) frames_.emplace_back();
            Frame& next = frames_[depth];
            next.pos = frames_[depth - 1].pos;
            Apply(next.pos, step, draw_);
            path_.push_back(step);
            const int entered = Enter(next.pos, next.key, HiddenCount(frames_[depth - 1].pos),
                                      step.to == kFoundation, step.from == kFromWaste);
            if (entered == 1) return End::Won;
            if (entered == -2) return End::Stopped;
            if (entered == -1) {
                path_.resize(mark);
                continue;
            }
            Generate(next.pos, draw_, limits_.reductions, variant, next.moves);
            next.next = 0;
            next.pathMark = mark;
            ++depth;
        }
        return End::Exhausted;
    }

  private:
    // In draw three, taps from cycle position k pass k + 3, k + 6, ... up to the whole talon and
    // then go on from 0: the same position at k - 3 reaches every position this one reaches, and
    // so does the same position at any k when this one is at 0. Once such a position has been
    // entered this one needs no search of its own: either that one was searched to the end, and
    // this one is lost as well, or it is still being searched and its moves cover this one's.
    // Most such meetings are with the nearest of them, so only the nearest few are looked up.
    bool CycleBeforeEntered(const Position& pos) const {
        constexpr int kLookups = 4;
        std::array<TranspositionTable::Key, kLookups> keys;
        int count = 0;
        if (pos.drawn > 0) {
            if (pos.drawn > draw_) keys[count++] = KeyAt(pos, pos.drawn - draw_);
        } else {
            for (int k = 1; k < pos.talonLen && count < kLookups; ++k)
                if (k % draw_ != 0) keys[count++] = KeyAt(pos, k);
        }
        for (int i = 0; i < count; ++i) visited_.Prefetch(keys[i]);
        for (int i = 0; i < count; ++i)
            if (visited_.Contains(keys[i])) return true;
        return false;
    }

    int Stopped(Stop why) {
        result_.stop = why;
        return -2;
    }

    std::chrono::steady_clock::time_point Now() const {
#if defined(CLOCK_THREAD_CPUTIME_ID)
        timespec cpu{};
        if (limits_.cpuTime && clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0)
            return std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec)));
#endif
        return std::chrono::steady_clock::now();
    }

    bool Interrupted() {
        if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) {
            result_.stop = Stop::Cancelled;
            return true;
        }
        if (deadline_ && Now() >= *deadline_) {
            result_.stop = Stop::Time;
            return true;
        }
        return false;
    }

    const Table& table_;
    const int draw_;
    const SolveLimits& limits_;
    TranspositionTable& visited_;
    LostPositionCache& lost_;
    SolveResult& result_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::vector<Step> path_;
    std::vector<Frame> frames_;
    std::uint64_t steps_ = 0;
};

}  // namespace

Solver::Solver(int drawCount, SolveLimits limits)
    : drawCount_(drawCount == 3 ? 3 : 1), limits_(limits), visited_(limits.maxTableBytes) {}

SolveResult Solver::Solve(const Deal& deal) {
    return Solve(Table::FromDeal(deal));
}

SolveResult Solver::Solve(const Table& table) {
    SolveResult result;
    Position root;
    if (!FromTable(table, drawCount_, root)) return result;
    visited_.Reset();

    LostPositionCache lostPositions(lostAnswers_);
    Search search(table, drawCount_, limits_, visited_, lostPositions, result);
    TranspositionTable::Key rootKey = 0;
    switch (search.Enter(root, rootKey, kDeckSize)) {
        case 1:
            result.verdict = Verdict::Won;
            result.moves = search.Moves();
            return result;
        case -1:  // proven lost as it stands
            result.verdict = Verdict::Lost;
            return result;
        case -2:
            return result;
        default:
            break;
    }
    if (limits_.lostCuts && HasBlockingCycle(root)) {
        result.verdict = Verdict::Lost;
        return result;
    }
    // The root's own foundation moves are the same for every order.
    const std::size_t rootPath = search.PathLength();
    const std::uint64_t never = ~std::uint64_t{0};
    std::uint64_t switchAt = limits_.restartAfter ? limits_.restartAfter : never;
    for (int variant = 0;; ++variant) {
        ++result.attempts;
        switch (search.Run(root, rootKey, rootPath, variant, switchAt)) {
            case Search::End::Won:
                result.verdict = Verdict::Won;
                result.moves = search.Moves();
                return result;
            case Search::End::Exhausted:
                result.verdict = Verdict::Lost;
                return result;
            case Search::End::Stopped:
                return result;
            case Search::End::Restart:
                if (!visited_.HasRoom()) return result;
                visited_.Insert(rootKey);
                switchAt = result.states * 2;
                break;
        }
    }
}

}  // namespace solver
