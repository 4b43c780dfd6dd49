#pragma once
// A headless game on a data folder: the deal database, the card table built by CardTableBuilder,
// and the controller's answer to each finished move, as the game screen gives it, driven through
// pointer events at the cards' screen points. A second GameWorld on the same folder is the next start of the
// app.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataSetting.h"
#include "engine/App.h"
#include "engine/Component.h"
#include "engine/audio/SoundBus.h"
#include "engine/input/EventSystem.h"
#include "flow/CardTableBuilder.h"
#include "flow/DatabaseReader.h"
#include "flow/GameController.h"
#include "flow/GameLogic.h"
#include "flow/LevelManager.h"
#include "flow/PlayerManager.h"
#include "flow/TableTools.h"
#include "messages/EventManager.h"
#include "table/Card.h"
#include "table/CardGame.h"
#include "table/GameScore.h"
#include "table/RecordList.h"
#include "table/Stack.h"
#include "table/TableContext.h"

namespace flow::testing {

constexpr int CardId(int suit, int rank) {
    return (suit - 1) * 13 + rank - 1;
}

// A deal that taps through to a win in draw one: the stock gives every card up to the sixes in
// foundation order, and each suit's seven to king lie in one or two columns with the seven on top.
inline std::vector<int> TapThroughDeal() {
    const std::vector<std::vector<int>> columns = {
        {CardId(2, 13)},
        {CardId(3, 13), CardId(3, 12)},
        {CardId(4, 13), CardId(4, 12), CardId(4, 11)},
        {CardId(4, 10), CardId(4, 9), CardId(4, 8), CardId(4, 7)},
        {CardId(3, 11), CardId(3, 10), CardId(3, 9), CardId(3, 8), CardId(3, 7)},
        {CardId(2, 12), CardId(2, 11), CardId(2, 10), CardId(2, 9), CardId(2, 8), CardId(2, 7)},
        {CardId(1, 13), CardId(1, 12), CardId(1, 11), CardId(1, 10), CardId(1, 9), CardId(1, 8),
         CardId(1, 7)},
    };
    std::vector<int> dealt;  // in dealing order
    for (int row = 0; row < 7; ++row)
        for (int column = row; column < 7; ++column) dealt.push_back(columns[column][row]);
    std::vector<int> stockTopFirst;
    for (int rank = 1; rank <= 6; ++rank)
        for (int suit = 1; suit <= 4; ++suit) stockTopFirst.push_back(CardId(suit, rank));
    // The deal pile deals from its top, the last id.
    std::vector<int> deal(stockTopFirst.rbegin(), stockTopFirst.rend());
    deal.insert(deal.end(), dealt.rbegin(), dealt.rend());
    return deal;
}

inline std::string CardsText(const std::vector<int>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text;
}

// The screen router's part: going to the background writes the game in progress.
class BackgroundSave : public engine::Component {
  public:
    GameController* controller = nullptr;

  protected:
    void OnApplicationPause(bool paused) override {
        GameLogic* logic = controller ? controller->gameLogic() : nullptr;
        if (paused && logic && !controller->IsAutoPlay() && !logic->IsWin() && logic->IsGamePlayStete())
            logic->Save();
    }
};

class GameWorld {
  public:
    struct Options {
        std::filesystem::path dataDir;
        std::optional<std::filesystem::path> database;
        bool drawOne = true;
        std::uint64_t seed = 5;
        float dpi = 320;  // the drag threshold is a tenth of it
    };

    explicit GameWorld(const Options& options) : app_(AppOptionsFor(options)) {
        if (options.database) DatabaseReader::Create(app_, *options.database);
        data::DataSetting::Instance()->SetGameCardNum(options.drawOne);
        LevelManager::Instance()->Init();
        // The game screen: a frame after it starts, the play counter and the controller.
        TableTools::SetDragThresholdAndFrameRate(60);
        app_.StepFrames(1);
        PlayerManager::Instance()->Init();
        controller_ = &CardTableBuilder::Build(app_, MyOrientation::Portrait);
        app_.CreateNode("UIControl").AddComponent<BackgroundSave>()->controller = controller_;
        app_.Service<engine::SoundBus>().SetPlayer(
            [this](const std::string& clip) { sounds.push_back(clip); });
        EventManager::Instance()->AddListener(MsgType::Game_Card_Move,
                                              [this](const Message&) { AfterCardMove(); });
        app_.StepFrames(1);
    }

    engine::App& app() { return app_; }
    GameController& controller() { return *controller_; }
    GameLogic& logic() { return *controller_->gameLogic(); }
    table::TableContext& table() { return controller_->context(); }
    table::GameScore& score() { return *table().gameScore; }
    table::RecordList& records() { return *table().recordList; }
    table::Stack& pile(int id) { return *table().stacks.at(static_cast<std::size_t>(id)); }
    table::Card& card(int id) { return *table().cards.at(static_cast<std::size_t>(id)); }

    // What the game screen does for "new game", then waits for the deal to finish.
    void NewGame(GameType type = GameType::Normal) {
        PlayerManager::Instance()->SavePlayTime();
        logic().NewGame(type, app_.localTime().Now());
        controller_->StartTimer();
        Settle();
    }

    // Lets every animation and routine finish.
    void Settle(double seconds = 2.0) { app_.Advance(seconds); }

    // ---- pointer, in window pixels (origin top left)
    engine::Vector2 ToWindow(engine::Vector2 screen) {
        return {screen.x, static_cast<float>(app_.screen().height) - screen.y};
    }
    // A point of the card no other card covers: its top strip when a card lies on it.
    engine::Vector2 TapPoint(int cardId) {
        const table::Card& c = card(cardId);
        const engine::Rect rect = c.node().WorldRect();
        if (c.IsTopCard() || !c.stack) return ToWindow(rect.center());
        return ToWindow({rect.center().x, rect.yMax() - 3});
    }
    engine::Vector2 PileTapPoint(int pileId) {
        const table::Stack& p = pile(pileId);
        const table::Card* top = p.GetTopCard();
        return ToWindow((top ? top->node().WorldRect() : p.node().WorldRect()).center());
    }
    void Press(engine::Vector2 window) {
        events().PointerDown(window);
        app_.StepFrames(1);
    }
    void Move(engine::Vector2 window) {
        events().PointerMove(window);
        app_.StepFrames(1);
    }
    void Release(engine::Vector2 window) {
        events().PointerUp(window);
        app_.StepFrames(1);
    }
    void Tap(engine::Vector2 window) {
        Press(window);
        Release(window);
        Settle(0.5);
    }
    void TapCard(int cardId) { Tap(TapPoint(cardId)); }
    void TapPile(int pileId) { Tap(PileTapPoint(pileId)); }
    // Presses the card, moves in steps onto `to` and releases there.
    void Drag(engine::Vector2 from, engine::Vector2 to) {
        Press(from);
        for (int step = 1; step <= 10; ++step) {
            events().PointerMove(from + (to - from) * (static_cast<float>(step) / 10));
            app_.StepFrames(1);
        }
        Release(to);
        Settle(0.5);
    }
    // Drags the card's centre onto the pile's top card (or the empty pile).
    void DragCard(int cardId, int pileId) {
        const engine::Vector2 from = TapPoint(cardId);
        const engine::Vector2 centre = ToWindow(card(cardId).node().WorldRect().center());
        Drag(from, from + (PileTapPoint(pileId) - centre));
    }

    // ---- the table as the player sees it
    std::vector<int> IdsOf(int pileId) { return pile(pileId).GetSaveData(); }
    std::vector<std::vector<int>> Piles() {
        std::vector<std::vector<int>> piles;
        for (int i = 0; i < 15; ++i) piles.push_back(IdsOf(i));
        return piles;
    }
    std::vector<int> Faces() {
        std::vector<int> faces;
        for (int id = 0; id < 52; ++id) faces.push_back(card(id).GetSaveState());
        return faces;
    }
    int Shaking() {
        int shaking = 0;
        for (int id = 0; id < 52; ++id) shaking += card(id).GetState() == table::Card::State::Shake;
        return shaking;
    }

    // Puts the cards (ids, bottom first) face up on the pile, taken from wherever they lie.
    void Lay(int pileId, const std::vector<int>& ids) {
        for (int id : ids) {
            table::Card& c = card(id);
            c.RemoveFromCurrentStack();
            c.node().SetActive(true);
            c.Flip(true, false);
            pile(pileId).AddCard(c);
        }
        table().UpdateStackSpacing();
    }

    std::vector<std::string> sounds;

  private:
    static engine::AppOptions AppOptionsFor(const Options& options) {
        engine::AppOptions app;
        app.dataDir = options.dataDir;
        app.seed = options.seed;
        app.now = engine::DateTime{2027, 4, 12, 9, 30, 0};
        app.screen.width = 720;
        app.screen.height = 1280;
        app.screen.dpi = options.dpi;
        return app;
    }

    engine::EventSystem& events() { return app_.Service<engine::EventSystem>(); }

    // The game screen's answer to a finished move: the controller's, then the win's end.
    void AfterCardMove() {
        if (!controller_->AfterCardMove().isWin) return;
        controller_->StopTimer();
        logic().SetGameComplete();
    }

    engine::App app_;
    GameController* controller_ = nullptr;
};

}  // namespace flow::testing
