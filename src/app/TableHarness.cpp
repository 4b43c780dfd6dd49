/*
 * Answers the automation harness by reading live objects on every call: the table in ShareData,
 * the UIGame screen, the UIControl router and the app's object search. Nothing is cached, so an
 * answer holds only for the moment it is asked. Points are looked up by id, measured in world
 * space and flipped to window pixels as the last step. CurrentPhase and Busy give the coarse
 * state, while Dump writes the details as JSON. Since screen, router and current game can each be
 * absent, the code tests for them and answers with nothing, zero or false.
 */
#include "app/TableHarness.h"

#include "app/TapPoint.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "flow/GameController.h"
#include "flow/GameLogic.h"
#include "screens/UIControl.h"
#include "screens/UIGame.h"
#include "screens/UILoadingScene.h"
#include "screens/dialogs/UITipDaily.h"
#include "screens/dialogs/UITipWin.h"
#include "table/AutoComplete.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/HintCards.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace app {
namespace {

// An id is an index into the shared list: with 52 entries, 51 is the last valid one, and -1 or 52
// gives null. The sign is tested before the cast, which would turn -1 into a huge index.
table::Card* CardById(int id) {
    const auto& cards = table::ShareData::Get().cards;
    return id >= 0 && id < int(cards.size()) ? cards[std::size_t(id)] : nullptr;
}

// The position in the list serves as the id here, while Dump reports pile->id, so a dumped id
// finds its pile only as long as the two agree.
table::Stack* PileById(int id) {
    const auto& stacks = table::ShareData::Get().stacks;
    return id >= 0 && id < int(stacks.size()) ? stacks[std::size_t(id)] : nullptr;
}

engine::Vector2 Centre(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The game screen's bars and their buttons, by path under the screen; their places follow the
// orientation and the hand.
constexpr const char* kBarWidgets[] = {"TopBar",
                                       "BottomBar",
                                       "BottomBar/BtnSetBottomUpDown",
                                       "BottomBar/BtnShowTipGame",
                                       "BottomBar/BtnOption",
                                       "BottomBar/BtnTheme",
                                       "BottomBar/BtnHint",
                                       "BottomBar/BtnUndo",
                                       "BtnAutoPlay"};

}  // namespace

// Only y changes: on a screen 1280 high, world y 1200 becomes window y 80. This suits points; a
// rect must first pick the right corner, as WindowRect does.
engine::Vector2 TableHarness::ToWindow(engine::Vector2 world) const {
    return {world.x, float(app_.screen().height) - world.y};
}

nlohmann::json TableHarness::WindowRect(const engine::Node& node) const {
    const engine::Rect r = node.WorldRect();
    // With y up, the top edge is y + height. On a screen 1280 high, a rect at y 100 with height
    // 200 has its top at 300, which becomes 980 in the window; flipping y itself would give the
    // bottom edge, 1180.
    const engine::Vector2 topLeft = ToWindow({r.x, r.y + r.height});
    return {topLeft.x, topLeft.y, r.width, r.height};
}

// This is the geometric centre, which another card may cover; CardTapPoint finds a point that
// really takes the press. A card that is not active in the hierarchy has no centre to report.
std::optional<engine::Vector2> TableHarness::CardCenter(int cardId) const {
    const table::Card* card = CardById(cardId);
    if (!card || !card->node().activeInHierarchy()) return std::nullopt;
    return ToWindow(Centre(card->node().WorldRect()));
}

std::optional<engine::Vector2> TableHarness::CardTapPoint(int cardId) const {
    const table::Card* card = CardById(cardId);
    // The pile is required because its type is read next.
    if (!card || !card->stack || !card->node().activeInHierarchy()) return std::nullopt;
    // The controller takes a press inside the stock as a draw before it looks for a card, so a card
    // elsewhere must be pressed outside the stock.
    const table::CardGame* game = table::ShareData::Get().currentGame;
    const bool onStock = card->stack->GetStackType() == table::StackType::Main;
    // The search and the stock test both work on y-up screen points, so the flip to window pixels
    // waits until a point is chosen. For a card in the stock, or without a current game, no point
    // is refused.
    const auto at = TapPoint::Find(app_, card->node(), [&](engine::Vector2 screen) {
        return onStock || !game || !game->TestIfMainStackTouched(screen);
    });
    if (!at) return std::nullopt;
    return ToWindow(*at);
}

// Unlike the card lookups, this does not ask whether the node is active.
std::optional<engine::Vector2> TableHarness::PileCenter(int pileId) const {
    const table::Stack* pile = PileById(pileId);
    if (!pile) return std::nullopt;
    return ToWindow(Centre(pile->node().WorldRect()));
}

std::optional<engine::Vector2> TableHarness::PileTopCenter(int pileId) const {
    const table::Stack* pile = PileById(pileId);
    if (!pile) return std::nullopt;
    // An empty pile still has a place of its own, for example as the target of a drop.
    if (pile->cardList.empty()) return PileCenter(pileId);
    // The last card in the list is the top one. If it is hidden the result is empty, with no
    // fallback to the pile's centre.
    return CardCenter(pile->cardList.back()->Id);
}

nlohmann::json TableHarness::OpenDialogs() {
    nlohmann::json names = nlohmann::json::array();
    screens::UIControl* router = screens::UIControl::gUIControl();
    // The game screen is added separately from the router's layers, so it can be listed even when
    // there is no router.
    if (screens::UIGame* game = screens::UIGame::gInstance(); game && game->IsShow())
        names.push_back("UIGame");
    if (!router) return names;
    for (const char* layer : {"CanvasFloat", "CanvasAd"})
        for (screens::PzView* view : router->OpenDialogsUnder(layer)) names.push_back(view->node().name());
    return names;
}

std::optional<HarnessGame::Phase> TableHarness::DialogPhase() {
    screens::UIControl* router = screens::UIControl::gUIControl();
    if (!router) return std::nullopt;
    // The cast gives null both for an unset dialog and for one of another type. The win dialog is
    // tested first, so it takes precedence when both qualify; once its sequence is done it no
    // longer counts as a phase.
    if (const auto* win = dynamic_cast<const screens::UITipWin*>(router->uiTipWin.Get());
        win && win->IsShow() && !win->IsSequenceDone())
        return Phase::WinDialog;
    if (const auto* calendar = dynamic_cast<const screens::UITipDaily*>(router->uiTipDaily.Get());
        calendar && calendar->IsShow() && calendar->IsCelebrating())
        return Phase::DailyCelebration;
    return std::nullopt;
}

// The order of the tests is the priority: the loading screen hides everything else, then come the
// dialogs, then the state of the table.
HarnessGame::Phase TableHarness::CurrentPhase() const {
    const table::TableContext& share = table::ShareData::Get();
    const screens::UIGame* game = screens::UIGame::gInstance();
    if (const auto* loading = app_.FindObjectOfType<screens::UILoadingScene>(); loading && loading->IsShow())
        return Phase::Loading;
    if (const auto phase = DialogPhase()) return *phase;
    const flow::GameLogic* logic = game ? game->gameLogic() : nullptr;
    if (!game || !game->IsShow() || !logic || !share.currentGame ||
        logic->GetGameState() == flow::GameState::UnStart)
        return Phase::Loading;
    // Tested before IsAutoPlay, so a table for which both hold reports AutoComplete and not Deal.
    if (share.autoComplete && share.autoComplete->IsRunning()) return Phase::AutoComplete;
    // The table takes no input while it deals; the wand's flight locks it the same way, but briefly.
    return share.currentGame->IsAutoPlay() ? Phase::Deal : Phase::Play;
}

// Busy means that the winnable check still has a search pending. Any missing link on the way to
// the check counts as not busy.
bool TableHarness::Busy() const {
    const screens::UIGame* game = screens::UIGame::gInstance();
    const flow::GameController* controller = game ? game->gameController.Get() : nullptr;
    const flow::WinnableCheck* check = controller ? controller->winnable() : nullptr;
    return check && check->Pending();
}

void TableHarness::Dump(nlohmann::json& out) const {
    const table::TableContext& share = table::ShareData::Get();
    const screens::UIGame* game = screens::UIGame::gInstance();
    const flow::GameLogic* logic = game ? game->gameLogic() : nullptr;
    const flow::GameController* controller = game ? game->gameController.Get() : nullptr;
    // Missing objects become 0 or false so that the keys are present in every dump; a 0 here
    // therefore does not prove that a game exists.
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
    // This is the button's own flag, which ignores hidden parents; the bars below use the
    // hierarchy instead.
    out["autoButton"] = autoButton && autoButton->activeSelf();
    out["timerRunning"] = controller && controller->startTimer;
    out["orientation"] = game ? int(game->GetCurrentMyOrientation()) : 0;
    // The winnable check's verdict on the table: null while it is off or does not know.
    const flow::Winnable winnable = controller ? controller->WinnableVerdict() : flow::Winnable::Unknown;
    out["winnable"] = winnable == flow::Winnable::Unknown ? nlohmann::json()
                                                          : nlohmann::json(winnable == flow::Winnable::Yes);
    nlohmann::json piles = nlohmann::json::array();
    for (const table::Stack* pile : share.stacks) {
        // Skipped piles leave no gap in the output, so match entries by "id" and not by position.
        if (!pile) continue;
        nlohmann::json cards = nlohmann::json::array();
        for (const table::Card* card : pile->cardList) {
            const engine::Vector3 p = card->node().localPosition();
            // Hidden cards are listed with a point too; "visible" tells them apart. "x" and "y"
            // are relative to the parent node, "screen" is in window pixels.
            const engine::Vector2 screen = ToWindow(Centre(card->node().WorldRect()));
            cards.push_back({{"id", card->Id},
                             {"up", card->isUp},
                             {"visible", card->node().activeInHierarchy()},
                             {"x", p.x},
                             {"y", p.y},
                             {"screen", {screen.x, screen.y}}});
        }
        const engine::Vector3 p = pile->node().localPosition();
        piles.push_back({{"id", pile->id},
                         {"x", p.x},
                         {"y", p.y},
                         {"rect", WindowRect(pile->node())},
                         {"cards", std::move(cards)}});
    }
    out["piles"] = std::move(piles);
    // Window rectangles (left, top, width, height) of the bars' pieces on show.
    nlohmann::json bars = nlohmann::json::object();
    // A widget that is missing or hidden gets no key, and without a game screen the object stays
    // empty.
    for (const char* name : kBarWidgets)
        if (const engine::Node* widget = game ? game->node().Find(name) : nullptr;
            widget && widget->activeInHierarchy())
            bars[name] = WindowRect(*widget);
    out["bars"] = std::move(bars);
    // Ghost cards of a hint on show, with where their group is now (they glide to the target).
    nlohmann::json hints = nlohmann::json::array();
    for (const table::HintCards* hint : app_.FindObjectsOfType<table::HintCards>()) {
        const engine::Node* cards = hint->cardsTrans;
        // A hint without a card group reports 0 cards at (0, 0), so read the count before using
        // the point.
        const engine::Vector2 at = cards ? ToWindow(Centre(cards->WorldRect())) : engine::Vector2{};
        hints.push_back({{"cards", cards ? cards->childCount() : 0}, {"screen", {at.x, at.y}}});
    }
    out["hints"] = std::move(hints);
    out["dialogs"] = OpenDialogs();
}

}  // namespace app
