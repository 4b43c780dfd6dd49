/*
 * Asks the current game for a move and has the presenter show it. Start clears the list of offered
 * cards and MoveCard runs one search, so calling MoveCard again continues from the cards already
 * shown. isRunning is set by Start and cleared when nothing is found or when the presenter runs
 * the callback it was given.
 */
#include "table/Hint.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

Hint::Hint(TableContext& context, Presenter* controller) : gameController(controller), context_(context) {
    visited.reserve(MAX_NUMBER_OF_HINTS);
}

Hint::Mode Hint::Start() {
    visited.clear();
    isRunning = true;
    return MoveCard();
}

Hint::Mode Hint::MoveCard() {
    CardGame* game = context_.currentGame;
    const auto found = game ? game->HintTest(visited) : std::nullopt;
    Stack* destination = found ? found->GetStack() : nullptr;
    if (!destination) {
        isRunning = false;
        return Mode::Null;
    }
    engine::Log::Debug(fmt::format("Hint action:{}", found->hintAction));
    // The callback captures this object, so the Hint has to exist for as long as the presenter may
    // still call it.
    auto stop = [this] { Stop(); };
    // The stock is tested before the card is read, because a stock answer may come without a card.
    if (game->MainStacksContain(destination->id)) {
        if (gameController) gameController->HintMainStack(*destination, stop);
        return Mode::TapStack;
    }
    Card* card = found->GetCard();
    if (!card) {
        isRunning = false;
        return Mode::Null;
    }
    // Noted before it is shown, so the next MoveCard passes it to the search as already offered.
    visited.push_back(card);
    if (gameController) gameController->HintMove(CardsFrom(*card), *destination, stop);
    return Mode::MoveCard;
}

Hint::Mode Hint::TestHint() {
    CardGame* game = context_.currentGame;
    // A throwaway list keeps this probe from disturbing the hints already shown in visited.
    std::vector<Card*> none;
    const auto found = game ? game->HintTest(none) : std::nullopt;
    const Stack* destination = found ? found->GetStack() : nullptr;
    if (!destination) return Mode::Null;
    return game->MainStacksContain(destination->id) ? Mode::TapStack : Mode::MoveCard;
}

std::vector<Card*> Hint::CardsFrom(Card& card) {
    if (!card.stack) return {&card};
    const auto& pile = card.stack->GetCards();
    const int index = card.GetIndexOnStack();
    // Without a valid index there is no place in the pile to start from, so the card stands alone.
    if (index < 0) return {&card};
    return {pile.begin() + index, pile.end()};
}

}  // namespace table
