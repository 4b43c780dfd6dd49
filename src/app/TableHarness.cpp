#include "app/TableHarness.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "flow/GameController.h"
#include "flow/GameLogic.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UILoadingScene.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/HintCards.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace app {
namespace {

table::Card* CardById(int id) {
    const auto& cards = table::ShareData::Get().cards;
    return id >= 0 && id < int(cards.size()) ? cards[std::size_t(id)] : nullptr;
}

table::Stack* PileById(int id) {
    const auto& stacks = table::ShareData::Get().stacks;
    return id >= 0 && id < int(stacks.size()) ? stacks[std::size_t(id)] : nullptr;
}

engine::Vector2 Centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Columns fan their cards downwards; every other pile stacks them in one place.
bool IsFanned(const table::Stack& pile) {
    const table::CardGame* game = table::ShareData::Get().currentGame;
    return game && pile.id <= game->GetLastTableauId();
}

}  // namespace

engine::Vector2 TableHarness::ToWindow(engine::Vector2 world) const {
    return {world.x, float(app_.screen().height) - world.y};
}

std::optional<engine::Vector2> TableHarness::CardCenter(int cardId) const {
    const table::Card* card = CardById(cardId);
    if (!card || !card->node().activeInHierarchy()) return std::nullopt;
    return ToWindow(Centre(card->node().WorldRect()));
}

std::optional<engine::Vector2> TableHarness::CardTapPoint(int cardId) const {
    const table::Card* card = CardById(cardId);
    if (!card || !card->stack || !card->node().activeInHierarchy()) return std::nullopt;
    const engine::Rect rect = card->node().WorldRect();
    if (card->IsTopCard()) return ToWindow(Centre(rect));
    if (!IsFanned(*card->stack)) return std::nullopt;  // wholly under the card above
    // The strip between this card's top edge and the top edge of the card above it.
    const auto& list = card->stack->cardList;
    const table::Card* above = list[std::size_t(card->GetIndexOnStack() + 1)];
    const float top = rect.y + rect.height;
    const engine::Rect next = above->node().WorldRect();
    const float nextTop = next.y + next.height;
    return ToWindow({rect.x + rect.width / 2, (top + nextTop) / 2});
}

std::optional<engine::Vector2> TableHarness::PileCenter(int pileId) const {
    const table::Stack* pile = PileById(pileId);
    if (!pile) return std::nullopt;
    return ToWindow(Centre(pile->node().WorldRect()));
}

std::optional<engine::Vector2> TableHarness::PileTopCenter(int pileId) const {
    const table::Stack* pile = PileById(pileId);
    if (!pile) return std::nullopt;
    if (pile->cardList.empty()) return PileCenter(pileId);
    return CardCenter(pile->cardList.back()->Id);
}

nlohmann::json TableHarness::OpenDialogs() {
    nlohmann::json names = nlohmann::json::array();
    screens::UIControl* router = screens::UIControl::gUIControl();
    if (screens::UIGame* game = screens::UIGame::gInstance(); game && game->IsShow())
        names.push_back("UIGame");
    if (!router) return names;
    for (const char* layer : {"CanvasFloat", "CanvasAd"})
        for (screens::PzView* view : router->OpenDialogsUnder(layer)) names.push_back(view->node().name());
    return names;
}

HarnessGame::Phase TableHarness::CurrentPhase() const {
    const table::TableContext& share = table::ShareData::Get();
    const screens::UIGame* game = screens::UIGame::gInstance();
    if (const auto* loading = app_.FindObjectOfType<screens::UILoadingScene>(); loading && loading->IsShow())
        return Phase::Loading;
    const flow::GameLogic* logic = game ? game->gameLogic() : nullptr;
    if (!game || !game->IsShow() || !logic || !share.currentGame ||
        logic->GetGameState() == flow::GameState::UnStart)
        return Phase::Loading;
    if (share.autoComplete && share.autoComplete->IsRunning()) return Phase::AutoComplete;
    // The table takes no input while it deals; the wand's flight locks it the same way, but briefly.
    return share.currentGame->IsAutoPlay() ? Phase::Deal : Phase::Play;
}

void TableHarness::Dump(nlohmann::json& out) const {
    const table::TableContext& share = table::ShareData::Get();
    const screens::UIGame* game = screens::UIGame::gInstance();
    const flow::GameLogic* logic = game ? game->gameLogic() : nullptr;
    const flow::GameController* controller = game ? game->gameController.Get() : nullptr;
    out["state"] = logic ? int(logic->GetGameState()) : 0;
    out["isWin"] = logic && logic->IsWin();
    out["gameType"] = logic ? int(logic->GetGameType()) : 0;
    out["diffculty"] = logic ? logic->GetDiffculty() : 0;
    out["levelCode"] = logic ? logic->GetLevelCode() : 0;
    out["score"] = share.gameScore ? share.gameScore->GetScore() : 0;
    out["step"] = share.gameScore ? share.gameScore->GetStep() : 0;
    out["time"] = share.gameScore ? share.gameScore->GetTime() : 0;
    out["autoPlay"] = share.currentGame && share.currentGame->IsAutoPlay();
    const engine::Node* autoButton = game ? game->mBtnAutoPlay.Get() : nullptr;
    out["autoButton"] = autoButton && autoButton->activeSelf();
    out["timerRunning"] = controller && controller->startTimer;
    out["orientation"] = game ? int(game->GetCurrentMyOrientation()) : 0;
    nlohmann::json piles = nlohmann::json::array();
    for (const table::Stack* pile : share.stacks) {
        if (!pile) continue;
        nlohmann::json cards = nlohmann::json::array();
        for (const table::Card* card : pile->cardList) {
            const engine::Vector3 p = card->node().localPosition();
            const engine::Vector2 screen = ToWindow(Centre(card->node().WorldRect()));
            cards.push_back({{"id", card->Id},
                             {"up", card->isUp},
                             {"visible", card->node().activeInHierarchy()},
                             {"x", p.x},
                             {"y", p.y},
                             {"screen", {screen.x, screen.y}}});
        }
        const engine::Vector3 p = pile->node().localPosition();
        piles.push_back({{"id", pile->id}, {"x", p.x}, {"y", p.y}, {"cards", std::move(cards)}});
    }
    out["piles"] = std::move(piles);
    // Ghost cards of a hint on show, with where their group is now (they glide to the target).
    nlohmann::json hints = nlohmann::json::array();
    for (const table::HintCards* hint : app_.FindObjectsOfType<table::HintCards>()) {
        const engine::Node* cards = hint->cardsTrans;
        const engine::Vector2 at = cards ? ToWindow(Centre(cards->WorldRect())) : engine::Vector2{};
        hints.push_back({{"cards", cards ? cards->childCount() : 0}, {"screen", {at.x, at.y}}});
    }
    out["hints"] = std::move(hints);
    out["dialogs"] = OpenDialogs();
}

}  // namespace app
