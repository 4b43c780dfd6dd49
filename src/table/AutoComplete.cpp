#include "table/AutoComplete.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace table {

namespace {

constexpr float LANDING_DURATION = 0.1f;
constexpr int LANDING_SOUND = 2;

}  // namespace

AutoComplete::~AutoComplete() {
    // The routine lives on the long-lived host; it must not outlive this object.
    if (engine::Component* host = host_.Get()) host->StopRoutine(routine_);
}

void AutoComplete::Start() {
    if (isRunning) return;
    isRunning = true;
    showAutoButton = false;
    AutoStart();
}

void AutoComplete::AutoStart() {
    if (CardGame* game = context_.currentGame) game->SetAutoPlay(true);
    engine::Component& host = context_.RoutineHost();
    host_ = host.Weak();
    routine_ = host.StartRoutine(AutoCompleteRoutine());
}

engine::Routine AutoComplete::AutoCompleteRoutine() {
    bool played = false;
    for (;;) {
        if (PlayNextCard()) {
            played = true;
            co_await engine::Wait(INTERVAL);
        } else if (!DrawFromStock()) {
            // Only a table the start test misjudges gets here (a restored one with an Ace buried
            // under face-up cards); stopping beats spinning forever, and the table goes back to the
            // player as after any move.
            engine::Log::Warning("AutoComplete: no card to play and nothing to draw, stopped");
            if (played) ForgetUndoHistory();
            break;
        }
        if (context_.TestIfWon()) break;
    }
    Finish();
    co_await engine::Wait(INTERVAL);
    context_.CardMoved();
}

void AutoComplete::ForgetUndoHistory() {
    // The cards played here wrote no undo record, so undoing an earlier move (a draw of a card
    // since played) would pull a card back off its foundation.
    if (RecordList* records = context_.recordList) records->Reset();
}

bool AutoComplete::PlayNextCard() {
    TableContext& share = context_;
    if (!share.currentGame) return false;
    const auto next = share.currentGame->AutoCompletePhaseTwo();
    Card* card = next ? next->GetCard() : nullptr;
    Stack* foundation = next ? next->GetStack() : nullptr;
    if (!card || !foundation) return false;

    card->node().SetAsLastSibling();
    if (share.gameScore) {
        share.gameScore->AddStep();
        share.gameScore->Move(*card, *foundation);
    }
    card->RemoveFromCurrentStack();
    foundation->node().SetAsLastSibling();
    engine::WeakRef<Stack> landing = foundation->Weak<Stack>();
    foundation->AddCardWithAnim(
        *card,
        [landing, &table = context_] {
            Stack* pile = landing.Get();
            if (!pile || pile->IsEmpty()) return;
            pile->UpdateShadows();
            pile->PlayOnSiteAnimation(LANDING_SOUND, 0);
            if (CardGame* game = table.currentGame) game->TestAfterMove();
        },
        LANDING_DURATION);
    return true;
}

bool AutoComplete::DrawFromStock() {
    TableContext& share = context_;
    CardGame* game = share.currentGame;
    if (!game || !game->HasMainStacks() || game->GetMainStack().IsEmpty()) return false;
    if (game->MainStackTouch() == 0) return false;
    if (share.gameScore) share.gameScore->AddStep();
    game->TestAfterMove();
    return true;
}

void AutoComplete::Finish() {
    isRunning = false;
    if (CardGame* game = context_.currentGame) game->SetAutoPlay(false);
}

}  // namespace table
