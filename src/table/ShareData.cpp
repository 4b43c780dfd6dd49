#include "table/ShareData.h"

#include <algorithm>

#include "data/DataSetting.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefsStore.h"
#include "flow/messages/EventManager.h"
#include "flow/messages/MsgType.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/Stack.h"

namespace table {

namespace {

// Hosts the table's routines when no other host is given: a plain component on a kept node.
class TableRoutineHost : public engine::Component {};

}  // namespace

ShareData& ShareData::Get() {
    return engine::App::Current()->Service<ShareData>();
}

// ---- moves

void ShareData::MoveToStack(Card& card, Stack& destination, bool anim, float duration) {
    MoveToStack(card, destination, 0, anim, duration);
}

void ShareData::MoveToStack(Card& card, Stack& destination, int option, bool anim, float duration) {
    MoveToStack(std::vector<Card*>{&card}, std::vector<Stack*>{&destination}, option, anim, duration);
}

void ShareData::MoveToStack(const std::vector<Card*>& cards, Stack& destination, bool anim, float duration) {
    MoveToStack(cards, destination, 0, anim, duration);
}

void ShareData::MoveToStack(const std::vector<Card*>& cards, Stack& destination, int option, bool anim,
                            float duration) {
    MoveToStack(cards, std::vector<Stack*>(cards.size(), &destination), option, anim, duration);
}

void ShareData::MoveToStack(const std::vector<Card*>& cardsToMove, const std::vector<Stack*>& destinations,
                            int option, bool anim, float duration) {
    if (cardsToMove.empty()) return;
    if (destinations.size() != cardsToMove.size()) {
        engine::Log::Error("MoveToStack: every card needs its destination");
        return;
    }
    auto& share = Get();
    // Bookkeeping first: records and points read the piles the cards lie on now.
    switch (option) {
        case 0:
            if (share.recordList) share.recordList->Add(cardsToMove);
            if (share.gameScore) share.gameScore->Move(cardsToMove, destinations);
            break;
        case OPTION_REVERSED_RECORD:
            if (share.recordList)
                share.recordList->Add(std::vector<Card*>(cardsToMove.rbegin(), cardsToMove.rend()));
            if (share.gameScore) share.gameScore->Move(cardsToMove, destinations);
            break;
        case OPTION_UNDO:
            if (share.gameScore) share.gameScore->Undo(cardsToMove, destinations);
            break;
        case OPTION_MAGIC:
            if (share.gameScore) share.gameScore->Move(cardsToMove, destinations);
            break;
        default:
            break;
    }

    // The completion rides on the last card that actually moves, so it runs even when the list's
    // last card was already in place.
    std::size_t last = cardsToMove.size();
    for (std::size_t i = 0; i < cardsToMove.size(); ++i)
        if (cardsToMove[i]->stack != destinations[i]) last = i;

    const CardGame* game = share.currentGame;
    for (std::size_t i = 0; i < cardsToMove.size(); ++i) {
        Card& card = *cardsToMove[i];
        Stack& destination = *destinations[i];
        if (card.stack == &destination) continue;
        card.RemoveFromCurrentStack();
        if (!anim) {
            destination.AddCard(card);
            continue;
        }
        // The arriving card passes over the other piles; the waste keeps its own drawing order.
        if (!(game && game->DiscardStacksContain(destination.id))) destination.node().SetAsLastSibling();
        std::function<void()> done;
        if (i == last) done = [option] { OnMoveComplete(option); };
        destination.AddCardWithAnim(card, std::move(done), duration);
    }
    if (!anim || last == cardsToMove.size()) OnMoveComplete(option);
}

void ShareData::OnMoveComplete(int option) {
    if (option != OPTION_NO_RECORD) UpdateStackSpacing();
    if (option == 0 && !IsAutoPlay()) PostCardMove();
}

// ---- layout

namespace {

void ComputeReference(ShareData& share) {
    if (share.referenceScreenWidth > 0 && share.referenceScreenHeight > 0) return;
    const engine::Screen& screen = engine::App::Current()->screen();
    // The portrait frame: landscape swaps the two sides.
    const int w = screen.isLandscape() ? screen.height : screen.width;
    const int h = screen.isLandscape() ? screen.width : screen.height;
    if (w <= 0 || h <= 0) {
        share.referenceScreenWidth = ShareData::RESOURCE_SCREEN_WIDTH;
        share.referenceScreenHeight = ShareData::RESOURCE_SCREEN_HEIGHT;
        return;
    }
    share.referenceScreenHeight =
        std::max(ShareData::RESOURCE_SCREEN_HEIGHT, h * ShareData::RESOURCE_SCREEN_WIDTH / w);
    share.referenceScreenWidth =
        std::max(ShareData::RESOURCE_SCREEN_WIDTH, w * ShareData::RESOURCE_SCREEN_HEIGHT / h);
}

}  // namespace

int ShareData::GetReferenceScreenWidth() {
    ComputeReference(Get());
    return Get().referenceScreenWidth;
}

int ShareData::GetReferenceScreenHeight() {
    ComputeReference(Get());
    return Get().referenceScreenHeight;
}

void ShareData::RefreshReferenceScreenSize() {
    auto& share = Get();
    share.referenceScreenWidth = 0;
    share.referenceScreenHeight = 0;
    ComputeReference(share);
}

int ShareData::GetGameTableWidth(bool isLandscape) {
    return isLandscape ? Get().gameTableHeight : Get().gameTableWidth;
}

int ShareData::GetGameTableHeight(bool isLandscape) {
    return isLandscape ? Get().gameTableWidth : Get().gameTableHeight;
}

void ShareData::UpdateStackSpacing() {
    for (Stack* stack : Get().stacks)
        if (stack) stack->UpdateSpacing();
}

// ---- settings and game

int ShareData::GetSettingDifficulty() {
    const auto* setting = data::DataSetting::Instance();
    return !setting || setting->GetGameCardNum() ? DIFFICULTY_1 : DIFFICULTY_3;
}

bool ShareData::IsLeftHand() {
    const auto* setting = data::DataSetting::Instance();
    return setting && setting->GetGameHandType();
}

int ShareData::GetGameDifficulty() {
    auto& share = Get();
    if (share.gameDifficultyQuery) return share.gameDifficultyQuery();
    return engine::App::Current()->prefs().GetInt("GameData_Difficulty", 0);
}

bool ShareData::IsGameWin() {
    auto& share = Get();
    return share.isWinQuery && share.isWinQuery();
}

bool ShareData::IsAutoPlay() {
    const CardGame* game = Get().currentGame;
    return game && game->IsAutoPlay();
}

engine::Component& ShareData::RoutineHost() {
    // The message bus outlives the screens; a kept node of our own stands in while the app quits.
    if (auto* bus = flow::EventManager::Instance()) return *bus;
    auto& share = Get();
    if (!share.routineHost_) {
        engine::App& app = *engine::App::Current();
        engine::Node& node = app.CreateNode("TableRoutines");
        app.DontDestroyOnLoad(node);
        share.routineHost_ = node.AddComponent<TableRoutineHost>();
    }
    return *share.routineHost_;
}

void ShareData::PostCardMove() {
    if (auto* bus = flow::EventManager::Instance()) bus->PostMessage(flow::MsgType::Game_Card_Move);
}

}  // namespace table
