/*
 * Counts down while running and shows a suggestion each time the timer runs out. Start rearms the
 * full interval, Update is fed the elapsed time, and AutoHint searches the current game and passes
 * the answer to the presenter.
 */
#include "table/HintAuto.h"

#include "table/CardGame.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

HintAuto::HintAuto(TableContext& context, Hint::Presenter* controller)
    : gameController(controller), context_(context) {}

void HintAuto::Start() {
    isRunning = true;
    timer = HINT_AUTO_TIMER;
}

void HintAuto::Update(float delta) {
    if (!isRunning) return;
    timer -= delta;
    if (timer > 0) return;
    // Rearmed before the hint is shown, so hints repeat at the full interval until Stop.
    timer = HINT_AUTO_TIMER;
    AutoHint();
}

void HintAuto::AutoHint() {
    TableContext& share = context_;
    if (!share.currentGame || !gameController) return;
    // The list is fresh each time, so the same move may be suggested again.
    std::vector<Card*> visited;
    const auto found = share.currentGame->HintTest(visited);
    if (found) {
        // A stock answer has no card to show.
        if (Card* card = found->GetCard()) gameController->HintAutoCards(Hint::CardsFrom(*card));
        return;
    }
    const auto& ids = share.currentGame->GetMainStackIDs();
    // Nothing was found, so the last non-empty stock pile is pointed out instead; an unconfigured
    // id of -1 is skipped.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (*it < 0 || *it >= static_cast<int>(share.stacks.size())) continue;
        Stack* pile = share.stacks[static_cast<std::size_t>(*it)];
        if (pile && !pile->IsEmpty()) {
            gameController->HintAutoStack(*pile);
            return;
        }
    }
}

}  // namespace table
