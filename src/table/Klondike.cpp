/*
 * Carries out the rules of Klondike: columns, four foundations, three waste piles and a stock. The
 * constructor assigns the roles, InitCardAndStack fills the table's slots, SetStacks places the
 * piles and DealCards starts the deal as a routine. A tap on the stock shifts cards without
 * recording them, gathers them in a Moves and then records the whole group at once. After a move
 * the waste is filled up again, and those shifts join the last record entry. Placement, pick-up,
 * double tap, hints, points and the win test are separate questions asked about the same piles.
 */
#include "table/Klondike.h"

#include <algorithm>
#include <numeric>

#include "engine/Log.h"
#include "engine/Node.h"
#include "table/Card.h"
#include "table/GameScore.h"
#include "table/KlondikeHint.h"
#include "table/MovingCards.h"
#include "table/PileIds.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/TableContext.h"

namespace table {

namespace {

using PileIds::IsFoundation;
using PileIds::IsTableau;
using PileIds::IsWaste;
constexpr int kFirstFoundation = PileIds::FIRST_FOUNDATION;
constexpr int kLastFoundation = PileIds::LAST_FOUNDATION;
constexpr int kLastTableau = PileIds::LAST_TABLEAU;
constexpr float kDrawDuration = 0.15f;
constexpr float kMoveDuration = 0.3f;

// Cards moved between the waste piles and the stock by one tap, with the pile each came from.
struct Moves {
    // The two lists run in parallel: origins[i] is the pile that cards[i] left. Note and Reverse
    // always change both, and anything added here has to do the same.
    std::vector<Card*> cards;
    std::vector<Stack*> origins;

    [[nodiscard]] bool Contains(const Card& card) const {
        return std::find(cards.begin(), cards.end(), &card) != cards.end();
    }
    void Note(Card& card, Stack& origin) {
        cards.push_back(&card);
        origins.push_back(&origin);
    }
    void Reverse() {
        std::reverse(cards.begin(), cards.end());
        std::reverse(origins.begin(), origins.end());
    }
};

// The pile ids from `first` to `last`.
std::vector<int> PileRange(int first, int last) {
    // Both ends are included, so 7 to 10 gives four ids. last must not be below first - 1, or the
    // cast to an unsigned size would ask for a huge vector.
    std::vector<int> ids(static_cast<std::size_t>(last - first + 1));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

// Moves the top card of `from` to `to` without a record, noting it.
void ShiftTop(TableContext& table, Moves& moves, Stack& from, Stack& to, float duration) {
    // The pile must not be empty, as its top card is dereferenced unchecked; callers test this
    // first.
    Card& card = *from.GetTopCard();
    moves.Note(card, from);
    table.MoveToStack(card, to, ShareData::OPTION_NO_RECORD, true, duration);
}

}  // namespace

Klondike::Klondike(TableContext& context) : CardGame(context) {
    SetNumberOfDecks(52);
    SetNumberOfStacks(PileIds::COUNT);
    SetTableauStackIDs(PileRange(PileIds::FIRST_TABLEAU, kLastTableau));
    SetFoundationStackIDs(PileRange(kFirstFoundation, kLastFoundation));
    SetDiscardStackIDs({DISCARD1, DISCARD2, DISCARD3});
    SetMainStackIDs({MAIN_STACK});
    SetMixingCardsPlayMode(PlayMode::ALTERNATING_COLOR);
}

void Klondike::InitCardAndStack(engine::Node& parent) {
    TableContext& share = context();
    for (std::size_t i = 0; i < share.stacks.size(); ++i) {
        // A pile's id is its index in the table's list, which lets an id be used to look the pile
        // up.
        Stack* stack = Stack::Create(parent);
        stack->SetTable(share);
        stack->SetId(static_cast<int>(i));
        share.stacks[i] = stack;
    }
    for (std::size_t id = 0; id < share.cards.size(); ++id) {
        Card* card = Card::Create(parent);
        card->SetTable(share);
        card->node().SetActive(false);
        const int n = static_cast<int>(id);
        // Card 27 gets rank 27 % 13 + 1 = 2 and the colour at index 27 / 13 = 2. Ranks run from 1
        // to 13, and ids have to stay below 52 for the four colour entries.
        card->Set(n, n % 13 + 1, cardDrawablesOrder[id / 13], 1);
        card->node().SetName(card->DebugName());
        share.cards[id] = card;
    }
}

// ---- the deal

void Klondike::DealCards() {
    // Raised before the routine starts, so the table already counts as playing by itself at the
    // first card.
    isAutoPlay = true;
    context().StartRoutine(DealRoutine());
}

engine::Routine Klondike::DealRoutine() {
    // The column dealt last in each row is drawn on top, so its arriving cards pass over the others.
    if (context().IsLeftHand()) {
        for (int c = 0; c <= kLastTableau; ++c) Pile(c).node().SetAsLastSibling();
    } else {
        for (int c = kLastTableau; c >= 0; --c) Pile(c).node().SetAsLastSibling();
    }
    Stack& deal = GetDealStack();
    for (int row = 0; row <= kLastTableau; ++row) {
        // Each row starts one column further on, so column c receives c + 1 cards; column 3 gets
        // one in each of rows 0 to 3.
        for (int column = row; column <= kLastTableau; ++column) {
            Card* card = deal.GetTopCard();
            if (!card) {
                engine::Log::Error("DealCards: the deal pile ran out");
                break;
            }
            // Taken off the deal pile first, so that the next pass finds the next card on top.
            card->RemoveFromCurrentStack();
            Pile(column).AddCardWithAnim(*card, nullptr, 0.2f);
            co_await engine::Wait(0.01f);
        }
    }
    co_await engine::Wait(0.1f);
    // Only the top card of each column is turned up, once all the columns are complete.
    for (int c = 0; c <= kLastTableau; ++c)
        if (Card* top = Pile(c).GetTopCard()) top->FlipUp(true);
    co_await engine::Wait(0.3f);
    context().UpdateStackSpacing();
    // Cleared before the event, so its listeners already find automatic play over.
    isAutoPlay = false;
    context().events().DealFinished();
}

// ---- layout: reference units, origin at the table's centre, y up; integer divisions throughout

void Klondike::Place(int id, int x, int y, Stack::StackType look) const {
    Stack& stack = Pile(id);
    stack.node().SetLocalPosition({float(x), float(y), 1});
    stack.SetStyle(look);
}

// Discard1 ends drawn on top either way.
void Klondike::BringWasteToFront() const {
    for (int d : {DISCARD3, DISCARD2, DISCARD1}) Pile(d).node().SetAsLastSibling();
}

void Klondike::SendWasteToBack() const {
    // Each call puts its pile beneath all the others, so the order is the reverse of
    // BringWasteToFront: Discard3 is sent last and ends lowest.
    for (int d : {DISCARD1, DISCARD2, DISCARD3}) Pile(d).node().SetAsFirstSibling();
}

void Klondike::SetStacks(bool isLandscape) {
    // Comes first because both layouts read the card width and height from the context.
    SetUpCardWidth(isLandscape, 7, 13, 5);
    const int W = ShareData::GetGameTableWidth(isLandscape);
    const int H = ShareData::GetGameTableHeight(isLandscape);
    if (isLandscape)
        SetLandscapeStacks(W, H, context().IsLeftHand());
    else
        SetPortraitStacks(W, H, context().IsLeftHand());
}

void Klondike::SetLandscapeStacks(int W, int H, bool leftHand) {
    using Type = Stack::StackType;
    const int o = ShareData::LAYOUT_OFFSET;
    const int w = context().cardWidth;
    const int h = context().cardHeight;
    const int p = 20;
    const int b = SetUpHorizontalSpacing(true, 11, 12);
    // left and right mirror each other about the centre. With W 1000, b 10 and w 80 they are -430
    // and 430, so changing hands only swaps the two sides.
    const int left = 2 * b - W / 2 + 10 + w / 2;
    const int right = W / 2 - 2 * b - 10 - w / 2;
    const int stockX = leftHand ? left : right;
    const int foundationX = leftHand ? right : left;

    Place(MAIN_STACK, stockX, -(o + h / 2), Type::Main);
    // With piles placed by their centres, the waste's lower edge lies on the centre line and the
    // stock's upper edge o units below it.
    const int wasteY = h / 2;
    if (leftHand) {
        Place(DISCARD3, stockX, wasteY, Type::Discard);
        Place(DISCARD2, stockX + w / 3, wasteY, Type::Discard);
        // The division by 3 is done first, so both steps are equally wide: a width of 80 gives
        // offsets of 26 and 52, where 2 * 80 / 3 would give 53.
        Place(DISCARD1, stockX + 2 * (w / 3), wasteY, Type::Discard);
        BringWasteToFront();
    } else {
        Place(DISCARD1, stockX, wasteY, Type::Discard);
        Place(DISCARD2, stockX - w / 3, wasteY, Type::Discard);
        Place(DISCARD3, stockX - 2 * (w / 3), wasteY, Type::Discard);
        SendWasteToBack();
    }
    const int top = H / 2 - h / 2 - p;
    for (int i = 0; i < 4; ++i) Place(kFirstFoundation + i, foundationX, top - i * (h + 8), Type::Foundation);
    // The constant part shifts everything by three columns, so column 3 lies at x = 0 and the
    // others spread evenly to both sides.
    for (int j = 0; j <= kLastTableau; ++j) Place(j, j * (b + w) - 3 * w - 3 * b, top, Type::Tableau);
}

void Klondike::SetPortraitStacks(int /*W*/, int H, bool leftHand) {
    using Type = Stack::StackType;
    const int o = ShareData::LAYOUT_OFFSET;
    const int w = context().cardWidth;
    const int h = context().cardHeight;
    const int p = ShareData::TOP_P_HEIGHT;
    const int b = SetUpHorizontalSpacing(false, 7, 8);
    // The distance from the centre to the outer columns: with b 10 and w 90 it is 300, so column 0
    // lies at -300 and column 3 at 0.
    const int c = 3 * (b + w);
    const int E = H / 2 - p - 2 * o - h / 2 - ShareData::TOP_SCORE_HEIGHT - 40;

    Place(MAIN_STACK, leftHand ? -c : c, E, Type::Main);
    // The foundations start at the edge opposite the stock and run towards it, one column apart.
    for (int i = 0; i < 4; ++i)
        Place(kFirstFoundation + i, leftHand ? c - i * (b + w) : -c + i * (b + w), E, Type::Foundation);
    if (leftHand) {
        const int x = -c + b + w;
        Place(DISCARD3, x, E, Type::Discard);
        Place(DISCARD2, x + w / 3, E, Type::Discard);
        Place(DISCARD1, x + 2 * (w / 3), E, Type::Discard);
        BringWasteToFront();
    } else {
        // One column in from the stock, with the waste fanning towards the foundations. With b 10
        // and w 90 the three piles lie at 200, 170 and 140, and the last foundation at 0.
        const int x = c - b - w;
        Place(DISCARD1, x, E, Type::Discard);
        Place(DISCARD2, x - w / 3, E, Type::Discard);
        Place(DISCARD3, x - 2 * (w / 3), E, Type::Discard);
        SendWasteToBack();
    }
    // Tall screens leave a wider gap between the top row and the columns.
    const int Y =
        ShareData::GetReferenceScreenHeight() > ShareData::RESOURCE_SCREEN_HEIGHT ? E - 3 * o - h : E - o - h;
    // The space between the top row and the columns is o, or 3 * o on a tall screen, because the
    // card height h is already taken off in Y.
    for (int j = 0; j <= kLastTableau; ++j) Place(j, j * (b + w) - c, Y, Type::Tableau);
}

// ---- placement and pick-up

bool Klondike::CardTest(const Stack& stack, const Card& card) {
    if (IsTableau(stack.id)) {
        // Only a king opens an empty column.
        if (stack.IsEmpty()) return card.Rank == 13;
        return CanCardBePlaced(stack, card, PlayMode::ALTERNATING_COLOR, PlayMode3::DESCENDING);
    }
    if (IsFoundation(stack.id)) {
        // A run never goes to a foundation.
        if (const MovingCards* moving = context().movingCards; moving && !moving->HasSingleCard())
            return false;
        // A foundation starts with an ace and then grows by one rank at a time within its family.
        if (stack.IsEmpty()) return card.Rank == 1;
        return CanCardBePlaced(stack, card, PlayMode::SAME_FAMILY, PlayMode3::ASCENDING);
    }
    // The stock and waste piles never accept a card by this test; they are filled by the draw,
    // recycle and refill code.
    return false;
}

// Only the frontmost waste pile that holds cards may be played from, in the order Discard1,
// Discard2, Discard3. Cards lying outside the waste are not restricted here.
bool Klondike::AddCardToMovementGameTest(const Card& card) {
    const int id = card.GetStackId();
    if ((id == DISCARD2 || id == DISCARD3) && !Pile(DISCARD1).IsEmpty()) return false;
    if (id == DISCARD3 && !Pile(DISCARD2).IsEmpty()) return false;
    return true;
}

Stack* Klondike::DoubleTapTest(Card& card) {
    // A card with others on it would bring them along, so foundations are tried only for a top
    // card.
    if (card.IsTopCard())
        for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
            if (card.Test(Pile(f))) return &Pile(f);

    // A hint for this very card goes ahead of the plain column search. The upper bound on the pile
    // id lets through columns and foundations only, as waste and stock ids come later.
    if (auto hint = HintTest(); hint && hint->cardId == card.Id && hint->stackId <= kLastFoundation)
        if (Stack* suggested = hint->GetStack()) return suggested;

    const bool bottomKing = card.Rank == 13 && card.IsFirstCard() && IsTableau(card.GetStackId());
    if (!bottomKing)
        for (int t = 0; t <= kLastTableau; ++t)
            if (card.Test(Pile(t))) return &Pile(t);

    for (int t = 0; t <= kLastTableau; ++t)
        if (Pile(t).IsEmpty() && card.Test(Pile(t))) return &Pile(t);
    return nullptr;
}

// ---- the stock

bool Klondike::IsDrawThreeGame() const {
    return context().IsDrawThreeGame();
}

// Returns 0 when stock and waste are both empty, 1 after a draw and 2 after the waste went back to
// the stock.
int Klondike::OnMainStackTouch() {
    Stack& stock = Pile(MAIN_STACK);
    if (stock.IsEmpty()) return Recycle();
    if (IsDrawThreeGame())
        DrawThree();
    else
        DrawOne();
    return 1;
}

// Lists the waste newest first. If A, B, C and D were drawn in that order, with D on Discard1, C
// on Discard2 and B over A on Discard3, the list is D, C, B, A. A thus goes on the stock last and
// is the first to be drawn again.
int Klondike::Recycle() {
    std::vector<Card*> waste;
    for (int d = DISCARD1; d <= DISCARD3; ++d) {
        const auto& cards = Pile(d).GetCards();
        for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
            (*it)->FlipDown(false);
            waste.push_back(*it);
        }
    }
    if (waste.empty()) return 0;
    // Runs on the collected list after the loops are done, because moving cards changes the piles
    // being iterated.
    context().MoveToStack(waste, Pile(MAIN_STACK), ShareData::OPTION_REVERSED_RECORD, true, kMoveDuration);
    // Charged only when cards really went back, and ReduceScore stops at zero, so a score of 2
    // becomes 0.
    if (auto* score = context().gameScore) score->ReduceScore(3);
    return 2;
}

// The stock must hold at least one card; OnMainStackTouch sends an empty one to Recycle. The old
// waste is pushed back first and then up to three cards are dealt on the freed piles, the last one
// on Discard1. The loops end only because MoveToStack takes a card off its pile at once, whatever
// the duration.
void Klondike::DrawThree() {
    Stack& stock = Pile(MAIN_STACK);
    Stack& d1 = Pile(DISCARD1);
    Stack& d2 = Pile(DISCARD2);
    Stack& d3 = Pile(DISCARD3);
    const int n = std::min(3, stock.GetSize());
    Moves moves;
    while (!d2.IsEmpty()) ShiftTop(context(), moves, d2, d3, kDrawDuration);
    while (!d1.IsEmpty()) ShiftTop(context(), moves, d1, n == 1 ? d2 : d3, kDrawDuration);
    // Together with the reversal in FinishDraw, this puts the drawn cards ahead of the shifted
    // ones. With X on Discard2, Y on Discard1 and S1, S2, S3 drawn, the record reads S3, S2, S1,
    // X, Y.
    moves.Reverse();
    // With three cards the targets are Discard3, Discard2, Discard1; with two they are Discard2
    // and Discard1; a single card goes to Discard1, which is why the old front card moves only to
    // Discard2 in that case.
    for (int k = n; k >= 1; --k) {
        Card& card = *stock.GetTopCard();
        // A card listed twice would have two origins in the same group.
        if (!moves.Contains(card)) moves.Note(card, stock);
        Stack& to = k == 3 ? d3 : (k == 2 ? d2 : d1);
        context().MoveToStack(card, to, ShareData::OPTION_NO_RECORD, true, kDrawDuration);
    }
    FinishDraw(moves.cards, moves.origins);
}

// Moves each waste pile back by one and puts the new card in front. Discard2 has to be emptied
// before Discard1 is moved onto it, or the older card would be mixed with the newer one.
void Klondike::DrawOne() {
    Stack& stock = Pile(MAIN_STACK);
    Stack& d1 = Pile(DISCARD1);
    Stack& d2 = Pile(DISCARD2);
    Stack& d3 = Pile(DISCARD3);
    Moves moves;
    while (!d2.IsEmpty()) ShiftTop(context(), moves, d2, d3, kDrawDuration);
    while (!d1.IsEmpty()) ShiftTop(context(), moves, d1, d2, kDrawDuration);
    moves.Reverse();
    ShiftTop(context(), moves, stock, d1, kDrawDuration);
    d1.GetTopCard()->FlipUp(false);
    FinishDraw(moves.cards, moves.origins);
}

// The lists are taken by value because they are reversed here. The stacking order is set again so
// that Discard1 is drawn above Discard2 and Discard3.
void Klondike::FinishDraw(std::vector<Card*> cards, std::vector<Stack*> origins) {
    for (int d = DISCARD3; d >= DISCARD1; --d) Pile(d).node().SetAsLastSibling();
    std::reverse(cards.begin(), cards.end());
    std::reverse(origins.begin(), origins.end());
    if (auto* records = context().recordList) records->Add(cards, origins);
}

// ---- the waste re-fill

void Klondike::TestAfterMove() {
    // A finished game needs no refill, and skipping it leaves the last record entry as it is.
    if (!context().IsGameWin()) CheckEmptyDiscardStack();
}

void Klondike::CheckEmptyDiscardStack() {
    DoCheckEmptyDiscardStack(Pile(DISCARD1), Pile(DISCARD2), Pile(DISCARD3));
}

// Closes the gap after a waste card was played. With C on Discard2 and B over A on Discard3,
// playing the card on Discard1 brings C to Discard1 and B to Discard2, while A stays. Discard2
// must be cleared before Discard3 feeds it.
void Klondike::DoCheckEmptyDiscardStack(Stack& discard1, Stack& discard2, Stack& discard3) {
    engine::Log::Debug("DoCheckEmptyDiscardStack");
    if (!discard1.IsEmpty() && !discard2.IsEmpty()) return;
    Moves moves;
    if (!discard2.IsEmpty()) {
        Card& card = *discard2.GetTopCard();
        context().MoveToStack(card, discard1, ShareData::OPTION_NO_RECORD, true, kMoveDuration);
        if (!moves.Contains(card)) moves.Note(card, discard2);
        engine::Log::Debug("discard2->discard1");
    }
    if (!discard3.IsEmpty()) {
        Card& card = *discard3.GetTopCard();
        context().MoveToStack(card, discard2, ShareData::OPTION_NO_RECORD, true, kMoveDuration);
        if (!moves.Contains(card)) moves.Note(card, discard3);
        engine::Log::Debug("discard3->discard2");
    }
    moves.Reverse();
    // An empty group would only shift the record's groups; with no record it would make an empty one.
    if (moves.cards.empty()) return;
    // Added to the entry of the move that opened the gap, so the refill and that move belong
    // together.
    if (auto* records = context().recordList) records->AddToLastEntry(moves.cards, moves.origins);
}

// ---- game end and auto-complete

bool Klondike::WinTest() {
    // Counting is enough, because CardTest lets a foundation grow only in order and within one
    // family.
    for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
        if (Pile(f).GetSize() != 13) return false;
    return true;
}

// Every column card has to be face up. In a draw-three game the stock and Discard1 may also hold
// at most one card each and the other waste piles none, since a draw of three does not bring each
// card to the front.
bool Klondike::AutoCompleteStartTest() {
    for (int t = 0; t <= kLastTableau; ++t)
        for (const Card* card : Pile(t).GetCards())
            if (!card->isUp) return false;
    if (IsDrawThreeGame())
        return Pile(MAIN_STACK).GetSize() <= 1 && Pile(DISCARD3).IsEmpty() && Pile(DISCARD2).IsEmpty() &&
               Pile(DISCARD1).GetSize() <= 1;
    return true;
}

std::optional<CardAndStack> Klondike::AutoCompletePhaseTwo() {
    // Column tops are tried before the waste, and lower foundation ids first.
    for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
        for (int t = 0; t <= kLastTableau; ++t)
            if (Card* top = Pile(t).GetTopCard(); top && top->Test(Pile(f)))
                return CardAndStack(*top, Pile(f), 0);
    for (int f = kFirstFoundation; f <= kLastFoundation; ++f)
        for (int d = DISCARD1; d <= DISCARD3; ++d) {
            const auto& cards = Pile(d).GetCards();
            // Looks through the whole waste pile from the top down, so a face-up card below the
            // top can be chosen too.
            for (auto it = cards.rbegin(); it != cards.rend(); ++it)
                if ((*it)->isUp && (*it)->Test(Pile(f))) return CardAndStack(**it, Pile(f), 0);
        }
    return std::nullopt;
}

// ---- hints (the search itself lives in KlondikeHint)

std::optional<CardAndStack> Klondike::HintTest(std::vector<Card*>& visited) {
    // A new KlondikeHint is made for each search, so what has to last from one search to the next
    // travels in visited.
    return KlondikeHint(*this).HintTest(visited);
}

Stack* Klondike::MainStackHint() {
    return KlondikeHint(*this).MainStackHint();
}

// ---- points

int Klondike::AddPointsToScore(const std::vector<Card*>& /*cards*/, const std::vector<int>& originIDs,
                               const std::vector<int>& destinationIDs, bool /*isUndoMovement*/) {
    // Only the first ids count, so a run of several cards scores like a single card. The undo flag
    // is not needed, because GameScore passes the ids in the original direction and subtracts.
    if (originIDs.empty() || destinationIDs.empty()) return 0;
    const int o = originIDs.front();
    const int d = destinationIDs.front();
    // A reveal is scored as a move of the card onto its own pile.
    const int same = o == d ? 500 : 0;
    if (IsWaste(o)) {
        // Going by way of a column pays the same as going straight up: 100 for waste to column
        // plus 100 for column to foundation equals the 200 for waste to foundation.
        if (IsTableau(d)) return 100;
        if (IsFoundation(d)) return 200;
        if (d >= DISCARD1 && d <= MAIN_STACK) return same;
    }
    if (IsTableau(o)) {
        if (IsFoundation(d)) return 100;
        if (d >= DISCARD1 && d <= MAIN_STACK) return 0;
    }
    // Taking a card off a foundation costs more than the 100 earned by putting it back from a
    // column, so going back and forth loses 100 each time.
    if (IsFoundation(o) && (IsTableau(d) || (d >= DISCARD1 && d <= MAIN_STACK))) return -200;
    return same;
}

}  // namespace table
