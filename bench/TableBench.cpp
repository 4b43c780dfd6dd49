// The card table's hot paths on a mid-game table: the tap destination (with its hint search), a
// drop that reveals a card followed by its undo, the hint search and one auto-complete step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/GameScore.h"
#include "table/Klondike.h"
#include "table/MovingCards.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"
#include "table/TableContext.h"

using namespace table;

namespace {

// A headless app with a Klondike table in the middle of a game: six cards on the foundations, the
// columns dealt with their top cards face up, a few waste cards and the rest in the stock.
// The game around the table: only the draw count matters here.
struct DrawCountEvents : TableEvents {
    int drawCount = ShareData::DIFFICULTY_1;
    [[nodiscard]] int GameDrawCount() const override { return drawCount; }
};

struct MidGameTable {
    engine::App app;
    DrawCountEvents events;
    TableContext context{&events};
    Klondike* game = nullptr;
    MovingCards* moving = nullptr;
    RecordList* records = nullptr;

    MidGameTable() {
        engine::Log::SetEnabled(false);  // debug lines of every move would dominate the timing
        engine::Node& table = app.CreateNode("GameTable");
        table.SetTag("GameTable");
        engine::Node& drag = table.CreateChild("GameMoveCardParent");
        context.Create(drag);
        game = static_cast<Klondike*>(context.currentGame);
        moving = context.movingCards;
        records = context.recordList;
        context.CreateCardsAndStacks(table);
        game->SetStacks(false);
        context.defaultSpacing = Stack::CalculateDownSpacing(context.cardScale);
        context.defaultFaceDownSpacing = 20;
        for (Stack* s : context.stacks) {
            s->ApplyDefaultSpacing();
            s->SetSpacingDirection(s->id <= 6 ? Stack::SpacingDirection::DOWN
                                              : Stack::SpacingDirection::NONE);
        }
        game->ApplyDirectionBorders(false);
        app.StepFrames(1);

        const std::vector<int> onFoundations{0,  1,  13,
                                             14, 26, 39};  // A-2 spades, A-2 hearts, A clubs, A diamonds
        for (std::size_t f = 0; f < 4; ++f) {
            for (int id : onFoundations)
                if (id / 13 == int(f)) Put(int(7 + f), id, true);
        }
        std::vector<int> rest;
        for (int id = 0; id < 52; ++id)
            if (std::find(onFoundations.begin(), onFoundations.end(), id) == onFoundations.end())
                rest.push_back(id);
        std::shuffle(rest.begin(), rest.end(), std::mt19937(7));
        std::size_t next = 0;
        for (int column = 0; column <= 6; ++column)
            for (int k = 0; k <= column; ++k) Put(column, rest[next++], k == column);
        for (int d : {13, 13, 13, 12, 11}) Put(d, rest[next++], true);
        while (next < rest.size()) Put(14, rest[next++], false);
        context.UpdateStackSpacing();
        app.StepFrames(1);
    }

    void Put(int stack, int id, bool up) {
        Card& card = *context.cards[std::size_t(id)];
        card.node().SetActive(true);
        card.Flip(up, false);
        context.stacks[std::size_t(stack)]->AddCard(card);
    }
    Stack& Pile(int id) { return *context.stacks[std::size_t(id)]; }
};

void BM_TapDestination(benchmark::State& state) {
    MidGameTable table;
    Card& tapped = *table.Pile(3).GetTopCard();
    for (auto _ : state) benchmark::DoNotOptimize(table.game->DoubleTapTest(tapped));
}
BENCHMARK(BM_TapDestination);

void BM_DropAndUndo(benchmark::State& state) {
    MidGameTable table;
    Stack& from = table.Pile(6);  // six face-down cards under its top card: the drop reveals one
    Stack& to = table.Pile(0);
    for (auto _ : state) {
        table.moving->Add(*from.GetTopCard());
        table.moving->MoveToDestination(to, false);
        table.records->Undo();
        while (table.records->HasMoreToUndo()) table.records->UndoMore();
        state.PauseTiming();
        table.app.Advance(0.4);  // let the undo's pictures land
        state.ResumeTiming();
    }
}
// The untimed landing costs far more than the move: a fixed count keeps the run short.
BENCHMARK(BM_DropAndUndo)->Iterations(3000);

void BM_HintSearch(benchmark::State& state) {
    MidGameTable table;
    for (auto _ : state) benchmark::DoNotOptimize(table.game->HintTest());
    const auto hint = table.game->HintTest();
    state.counters["action"] = hint ? hint->hintAction : 0;
}
BENCHMARK(BM_HintSearch);

// The search's worst case: a stuck draw-three table where every rule scans to its end.
void BM_HintSearchNoMove(benchmark::State& state) {
    MidGameTable table;
    for (Stack* pile : table.context.stacks) pile->Reset();
    const int tops[7] = {8, 34, 6, 32, 4, 30, 2};  // black nines, sevens, fives and the three of spades
    const int placed[] = {8, 34, 6, 32, 4, 30, 2, 13, 39, 9};
    std::vector<int> hidden;
    for (int id = 0; id < 52; ++id)
        if (std::find(std::begin(placed), std::end(placed), id) == std::end(placed)) hidden.push_back(id);
    for (int column = 0; column <= 6; ++column) {
        for (int k = 0; k < 6; ++k) table.Put(column, hidden[std::size_t(column * 6 + k)], false);
        table.Put(column, tops[column], true);
    }
    table.Put(7, 13, true);  // Ace of hearts
    table.Put(8, 39, true);  // Ace of diamonds
    table.Put(11, 9, true);  // ten of spades on the waste
    table.events.drawCount = ShareData::DIFFICULTY_3;
    if (table.game->HintTest()) state.SkipWithError("the table is not stuck");
    for (auto _ : state) benchmark::DoNotOptimize(table.game->HintTest());
}
BENCHMARK(BM_HintSearchNoMove);

// One pass of auto-complete: find the card, score it, and send it to its foundation.
void BM_AutoCompleteStep(benchmark::State& state) {
    MidGameTable table;
    AutoComplete& autoComplete = *table.context.autoComplete;
    Card& next = *table.context.cards[2];  // the three of spades, next for its foundation
    auto putBack = [&] {
        next.RemoveFromCurrentStack();
        next.Flip(true, false);
        table.Pile(0).AddCard(next);
    };
    putBack();
    for (auto _ : state) {
        benchmark::DoNotOptimize(autoComplete.PlayNextCard());
        state.PauseTiming();
        table.app.Advance(0.15);  // the landing and its foundation effect
        putBack();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoCompleteStep)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
