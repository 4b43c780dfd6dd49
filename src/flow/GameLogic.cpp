#include "flow/GameLogic.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "analytics/SolitaireAnalyics.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefsStore.h"
#include "engine/audio/SoundBus.h"
#include "flow/GameSaveHelper.h"
#include "flow/GameTableEvents.h"
#include "flow/LevelManager.h"
#include "flow/PlayerManager.h"
#include "flow/TableTools.h"
#include "messages/EventManager.h"
#include "messages/MsgType.h"
#include "store/PrefsKey.h"
#include "table/AutoComplete.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/MovingCards.h"
#include "table/RecordList.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace flow {

GameLogic::GameLogic(table::TableContext& context) : context_(context) {}

GameLogic::~GameLogic() {
    // The save waits on the long-lived message bus; it must not outlive this object.
    if (engine::Component* host = saveHost_.Get()) host->StopRoutine(saveRoutine_);
}

bool GameLogic::IsAutoPlay() const {
    return context_.IsAutoPlay();
}

// ---- choosing the deal

void GameLogic::NewGame(GameType gameType, const engine::DateTime& gameDate) {
    if (IsAutoPlay()) return;
    gType = gameType;
    date = gameDate;
    diffculty = GameTableEvents::ReadDrawCountSetting();
    GameSaveHelper::SetGameDifficulty();

    std::optional<Level> level;
    bool needRandom = false;
    auto* levels = LevelManager::Instance();
    switch (gType) {
        case GameType::Normal:
        case GameType::Winnable:
            if (levels) level = levels->Next(diffculty);
            needRandom = ShouldRandomLevelCardIds(gType, diffculty);
            break;
        case GameType::Daily:
            if (levels) level = levels->Daily(diffculty, date);
            break;
        default:
            ShuffleWholeDeck();
            Redeal();
            return;
    }

    const auto cardIds = level ? level->GetCardIds() : std::nullopt;
    if (cardIds && !IsWholeDeck(*cardIds))
        engine::Log::Warning(fmt::format("NewGame level {} does not hold the whole deck", level->Code));
    if (cardIds && IsWholeDeck(*cardIds)) {
        randoms = GetCardDatas(*cardIds);
        if (needRandom) {
            level->Code = RANDOM_LEVEL_CODE;
            Randomize(randoms);
        }
        levelCode = level->Code;
        engine::Log::Info(fmt::format("NewGame level code:{} ,needRandom: {} ,gameType: {}", levelCode,
                                      needRandom ? "True" : "False", GameTypeName(gType)));
    } else {
        ShuffleWholeDeck();
    }
    if (auto* analytics = pz::SolitaireAnalyics::Instance()) analytics->LevelStart(diffculty, levelCode, GameMode());
    Redeal();
}

void GameLogic::ShuffleWholeDeck() {
    engine::Log::Info("NewGame randoms! level not found");
    randoms = CardDataList();
    Randomize(randoms);
}

bool GameLogic::ShouldRandomLevelCardIds(GameType /*gameType*/, int /*gameDiff*/) const {
    if (gType != GameType::Normal) return false;
    const auto* player = PlayerManager::Instance();
    if (!player || player->PlayTime <= SHUFFLE_AFTER_GAMES) return false;
    return engine::App::Current()->random().Value() > SHUFFLE_CHANCE;
}

void GameLogic::Randomize(std::vector<table::Card::Data>& array) const {
    TableTools::Randomize(array, engine::App::Current()->random(), false,
                          [](const table::Card::Data& a, const table::Card::Data& b) {
                              return a.rank == b.rank || a.color == b.color;
                          });
}

std::vector<table::Card::Data> GameLogic::CardDataList() const {
    std::vector<table::Card::Data> list;
    for (const table::Card* card : context_.cards)
        if (card) list.push_back(card->GetData());
    return list;
}

bool GameLogic::IsWholeDeck(const std::vector<int>& cardIds) const {
    const auto& cards = context_.cards;
    if (cardIds.size() != cards.size()) return false;
    std::vector<bool> seen(cards.size(), false);
    for (int id : cardIds) {
        if (id < 0 || id >= static_cast<int>(cards.size()) || seen[static_cast<std::size_t>(id)])
            return false;
        seen[static_cast<std::size_t>(id)] = true;
    }
    return true;
}

std::vector<int> GameLogic::GetRandomCardIds() const {
    std::vector<int> ids;
    ids.reserve(randoms.size());
    for (const auto& card : randoms) ids.push_back(card.id);
    return ids;
}

std::vector<table::Card::Data> GameLogic::GetCardDatas(const std::vector<int>& cardIds) const {
    const auto& cards = context_.cards;
    std::vector<table::Card::Data> datas;
    datas.reserve(cardIds.size());
    for (int id : cardIds)
        if (id >= 0 && id < static_cast<int>(cards.size()) && cards[static_cast<std::size_t>(id)])
            datas.push_back(cards[static_cast<std::size_t>(id)]->GetData());
    return datas;
}

// ---- dealing

void GameLogic::Reset() {
    table::TableContext& share = context_;
    isWin = false;
    if (share.gameScore) share.gameScore->Reset();
    if (share.recordList) share.recordList->Reset();
    if (share.movingCards) share.movingCards->Reset();
    for (table::Stack* stack : share.stacks)
        if (stack) stack->Reset();
    if (!share.currentGame) return;
    table::Stack& deal = share.currentGame->GetDealStack();
    for (const auto& data : randoms) {
        table::Card& card = *share.cards.at(static_cast<std::size_t>(data.id));
        deal.AddCard(card);
        card.FlipDown(false);
        deal.UpdateSpacing();
    }
    // Drawn in pile order, bottom card first, behind everything else of their parent.
    const auto& dealt = deal.GetCards();
    for (auto it = dealt.rbegin(); it != dealt.rend(); ++it) {
        (*it)->node().SetActive(true);
        (*it)->node().SetAsFirstSibling();
    }
}

void GameLogic::Redeal() {
    Reset();
    SetGameState(GameState::Started);
    // A deal being laid out is no game to resume: killed now, the next start offers a new game rather
    // than the last one under this game's draw count. The end of the deal writes the new game.
    GameSaveHelper::SetGameState(GameState::Started);
    if (auto* game = context_.currentGame) game->DealNewGame();
    if (auto* bus = EventManager::Instance()) bus->StartRoutine(DealSoundRoutine());
    CheckForAutoCompleteButton();
    SetGameState(GameState::Playing);
}

engine::Routine GameLogic::DealSoundRoutine() {
    co_await engine::Wait(0.1f);
    for (int i = 0; i < 3; ++i) {
        engine::App::Current()->Service<engine::SoundBus>().Play("se_newdeal");
        co_await engine::Wait(0.3f);
    }
}

void GameLogic::ReplayGame() {
    if (state != GameState::Playing && state != GameState::Complete) return;
    if (IsAutoPlay() || randoms.empty()) return;
    if (auto* analytics = pz::SolitaireAnalyics::Instance()) analytics->LevelReplay(diffculty, levelCode, GameMode());
    Redeal();
}

// ---- the win

void GameLogic::TestIfWon() {
    if (isWin) return;
    // The table's win rule adds the end bonus; asked once per game, so the bonus comes once.
    if (!context_.TakeWin()) {
        SetGameState(GameState::Playing);
        return;
    }
    isWin = true;
}

void GameLogic::SetGameComplete() {
    if (!isWin) return;
    SetGameState(GameState::Complete);
    GameSaveHelper::SetGameState(GameState::Complete);
    if (auto* records = context_.recordList) records->Reset();
}

bool GameLogic::CheckForAutoCompleteButton() {
    table::TableContext& share = context_;
    table::AutoComplete* autoComplete = share.autoComplete;
    const bool show = !IsAutoPlay() && !isWin && share.currentGame &&
                      share.currentGame->AutoCompleteStartTest() && autoComplete &&
                      !autoComplete->IsRunning();
    if (autoComplete) autoComplete->SetShowAutoButton(show);
    return show;
}

int GameLogic::GameMode() const {
    return gType == GameType::Daily ? 1 : 0;
}

void GameLogic::SetGameState(GameState newState) {
    if (newState != state)
        if (auto* bus = EventManager::Instance())
            bus->PostMessageData(MsgType::Game_StateChange, static_cast<int>(newState));
    state = newState;
}

// ---- saving and restoring

void GameLogic::Save() {
    if (!IsGamePlayStete()) return;
    // Stored with the game and flushed in the same transaction, so a kill between the two can never
    // pair this state with the cards of an older game.
    engine::App::Current()->prefs().SetInt(data::PrefsKey::GameData_State, static_cast<int>(state));
    GameSaveHelper::SaveGame(*this);
}

void GameLogic::SaveAfterMove() {
    if (engine::Component* host = saveHost_.Get(); host && host->IsRoutineRunning(saveRoutine_)) return;
    engine::Component& host = context_.RoutineHost();
    saveHost_ = host.Weak();
    saveRoutine_ = host.StartRoutine(SaveAtEndOfFrame());
}

engine::Routine GameLogic::SaveAtEndOfFrame() {
    // By the end of the frame whatever finished the move has counted it too (a stock tap counts
    // its move after the screen has heard of it).
    co_await engine::WaitEndOfFrame();
    // Never while the table plays by itself: a deal, an auto-complete or the wand's flight is no
    // table to resume, and each is written before or after it runs.
    if (state == GameState::Playing && !isWin && !IsAutoPlay()) Save();
}

bool GameLogic::FitsTable(const GameSaveData& save) const {
    const table::TableContext& share = context_;
    std::vector<int> onPiles;
    for (const auto& pile : save.stacks) onPiles.insert(onPiles.end(), pile.begin(), pile.end());
    for (int state : save.cardState)
        if (state < table::Card::FACED_DOWN || state > table::Card::INVISBLE) return false;
    return save.stacks.size() == share.stacks.size() && save.cardState.size() == share.cards.size() &&
           IsWholeDeck(onPiles) && IsWholeDeck(save.randomCards);
}

bool GameLogic::IsWonTable(const GameSaveData& save) const {
    const auto& stacks = context_.stacks;
    std::size_t onFoundations = 0;
    for (std::size_t i = 0; i < stacks.size() && i < save.stacks.size(); ++i)
        if (stacks[i]->GetStackType() == table::StackType::Foundation) onFoundations += save.stacks[i].size();
    return onFoundations == context_.cards.size();
}

bool GameLogic::Load() {
    auto save = GameSaveHelper::LoadGame();
    if (!save) return false;
    if (!FitsTable(*save)) {
        engine::Log::Warning(std::string(GameSaveData::TAG) +
                             "the saved game does not fit the table and is ignored");
        return false;
    }
    // A game in play never carries the win flag: loaded as it stands it would hide every card while
    // the stock still takes taps, and each tap would count another win.
    if (save->isWin && IsWonTable(*save)) {
        engine::Log::Warning(std::string(GameSaveData::TAG) +
                             "the saved game was already won and is not resumed");
        return false;
    }
    if (save->isWin) {
        engine::Log::Warning(std::string(GameSaveData::TAG) +
                             "the saved game's win flag does not match its table and is cleared");
        save->isWin = false;
    }
    ApplySave(*save);
    return true;
}

void GameLogic::ApplySave(const GameSaveData& save) {
    table::TableContext& share = context_;
    std::int64_t time = 0;
    std::from_chars(save.time.data(), save.time.data() + save.time.size(), time);
    if (share.gameScore) share.gameScore->Init(save.score, save.step, time);
    // The win flag first: the piles hide the cards of a won game as they load.
    isWin = save.isWin;
    if (share.movingCards) share.movingCards->Reset();
    for (std::size_t id = 0; id < share.cards.size(); ++id) share.cards[id]->Load(save.cardState[id]);
    for (std::size_t i = 0; i < share.stacks.size(); ++i) share.stacks[i]->Load(save.stacks[i]);
    share.UpdateStackSpacing();
    if (share.recordList) share.recordList->Load(save.records);
    date = save.date;
    gType = save.type;
    levelCode = save.levelCode;
    randoms = GetCardDatas(save.randomCards);
    diffculty = GameSaveHelper::GetGameDifficulty();
}

void GameLogic::LoadLatelyGame() {
    GameState restored = GameSaveHelper::GetGameState();
    if (restored == GameState::Playing) {
        // A save that cannot be put on the table leaves an empty one and the offer of a new game.
        if (Load())
            CheckForAutoCompleteButton();
        else
            restored = GameState::UnStart;
    } else {
        restored = GameState::UnStart;
    }
    SetGameState(restored);
}

}  // namespace flow
