// The undo history's saved form (a JSON list of records, as the saved game keeps it), loaded onto a
// dealt table and undone to the end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "table/Card.h"
#include "table/GameScore.h"
#include "table/Klondike.h"
#include "table/MovingCards.h"
#include "table/RecordList.h"
#include "table/RecordSaveData.h"
#include "table/ShareData.h"
#include "table/Stack.h"

namespace {

// Columns of 1 to 7 cards with the last one up, the rest face down in the stock.
void Deal(table::ShareData& share) {
    int next = 0;
    for (int column = 0; column < 7; ++column) {
        std::vector<int> ids;
        for (int i = 0; i <= column; ++i) ids.push_back(next++);
        share.stacks[static_cast<std::size_t>(column)]->Load(ids);
        for (int id : ids) share.cards[static_cast<std::size_t>(id)]->Load(table::Card::FACED_DOWN);
        share.cards[static_cast<std::size_t>(ids.back())]->Load(table::Card::FACED_UP);
    }
    std::vector<int> stock;
    while (next < static_cast<int>(share.cards.size())) {
        share.cards[static_cast<std::size_t>(next)]->Load(table::Card::FACED_DOWN);
        stock.push_back(next++);
    }
    share.stacks[table::Klondike::MAIN_STACK]->Load(stock);
    table::ShareData::UpdateStackSpacing();
}

// A table like the one the game restores a saved game on.
struct Table {
    explicit Table(engine::App& app) : share(table::ShareData::Get()) {
        engine::Node& node = app.CreateNode("GameTable");
        node.SetTag("GameTable");
        engine::Node& dragLayer = node.CreateChild("GameMoveCardParent");
        dragLayer.SetTag("GameMoveCardParent");
        game = std::make_unique<table::Klondike>();
        movingCards = std::make_unique<table::MovingCards>(dragLayer);
        share.currentGame = game.get();
        share.movingCards = movingCards.get();
        share.recordList = &records;
        share.gameScore = &score;
        game->InitCardAndStack(node);
        app.StepFrames(1);
    }
    ~Table() {
        share.currentGame = nullptr;
        share.movingCards = nullptr;
        share.recordList = nullptr;
        share.gameScore = nullptr;
    }

    table::ShareData& share;
    std::unique_ptr<table::Klondike> game;
    std::unique_ptr<table::MovingCards> movingCards;
    table::RecordList records;
    table::GameScore score;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = engine::ParseJsonSafe(fuzz::Text(data, size));
    if (!document || !document->is_array()) return 0;
    std::vector<table::RecordSaveData> saved;
    for (const auto& entry : *document) saved.push_back(table::RecordSaveData::FromJson(entry));

    engine::App app(fuzz::HeadlessOptions());
    Table table(app);
    Deal(table.share);
    table.records.Load(saved);
    (void)table.records.GetSaveData();
    // Every press takes back one record; the pictures glide for 0.3 s.
    for (std::size_t presses = 0; presses <= saved.size() && table.records.Undo(); ++presses)
        app.StepFrames(20);
    return 0;
}
