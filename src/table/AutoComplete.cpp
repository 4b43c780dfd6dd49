#include "table/AutoComplete.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "flow/messages/EventManager.h"
#include "flow/messages/MsgType.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/ShareData.h"
#include "table/Stack.h"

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
    if (CardGame* game = ShareData::Get().currentGame) game->SetAutoPlay(true);
    engine::Component& host = ShareData::RoutineHost();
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
        if (TestIfWon()) break;
    }
    Finish();
    co_await engine::Wait(INTERVAL);
    PostCardMove();
}

void AutoComplete::ForgetUndoHistory() {
    // The cards played here wrote no undo record, so undoing an earlier move (a draw of a card
    // since played) would pull a card back off its foundation.
    if (RecordList* records = ShareData::Get().recordList) records->Reset();
}

bool AutoComplete::PlayNextCard() {
    auto& share = ShareData::Get();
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
        [landing] {
            Stack* pile = landing.Get();
            if (!pile || pile->IsEmpty()) return;
            pile->UpdateShadows();
            pile->PlayOnSiteAnimation(LANDING_SOUND, 0);
            if (CardGame* game = ShareData::Get().currentGame) game->TestAfterMove();
        },
        LANDING_DURATION);
    return true;
}

bool AutoComplete::DrawFromStock() {
    auto& share = ShareData::Get();
    CardGame* game = share.currentGame;
    if (!game || !game->HasMainStacks() || game->GetMainStack().IsEmpty()) return false;
    if (game->MainStackTouch() == 0) return false;
    if (share.gameScore) share.gameScore->AddStep();
    game->TestAfterMove();
    return true;
}

bool AutoComplete::TestIfWon() const {
    if (testIfWon) return testIfWon();
    auto& share = ShareData::Get();
    if (!share.currentGame || !share.currentGame->WinTest()) return false;
    if (share.gameScore) share.gameScore->AddExtraScore();
    return true;
}

void AutoComplete::Finish() {
    isRunning = false;
    if (CardGame* game = ShareData::Get().currentGame) game->SetAutoPlay(false);
}

}  // namespace table

namespace table {

void AutoComplete::PostCardMove() {
    if (auto* events = flow::EventManager::Instance()) events->PostMessage(flow::MsgType::Game_Card_Move);
}

}  // namespace table
